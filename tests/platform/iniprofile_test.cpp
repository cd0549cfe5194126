// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/iniprofile.h"
#include "tests/support/unprivileged.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using platform::IniProfile;
using platform::IniWriteError;

namespace {

// Returns the file's raw bytes; a file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A literal's bytes, embedded zeros included.
template <std::size_t N>
std::string bytes(const char (&s)[N])
{
    // N - 1 drops the literal's final terminating zero but keeps the zeros inside it, which a
    // const char* constructor would cut off at.
    return std::string(s, N - 1);
}

void spit(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary: the file is truncated, written and closed within this statement;
    // binary mode keeps "\r\n" unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A text as a UTF-16 file holds it: the byte-order mark, then the code units.
std::string utf16(std::u16string_view text, bool bigEndian = false)
{
    // Each code unit takes two bytes: 'K' (0x004B) becomes "K\0" little-endian and "\0K"
    // big-endian, after the matching mark.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // A character beyond the basic plane is already two code units (a surrogate pair) in a u""
    // literal, so it is written as four bytes with no special case.
    for (const char16_t u : text) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

class IniTest : public ::testing::Test {
protected:
    // A fresh path in a temporary folder for each test, so cases never see each other's files.
    std::string path() const { return m_dir.filePath(QStringLiteral("sys.ini")).toStdString(); }
    QTemporaryDir m_dir;
};

struct ReadCase {
    const char* what;
    // An empty string means no file is written, so an existing empty file cannot be expressed as a
    // read case.
    std::string file; // empty: no file at all
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
};

class IniReadTest : public IniTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsLikeTheProfileFunctions)
{
    const ReadCase& c = GetParam();
    if (!c.file.empty())
        spit(path(), c.file);
    EXPECT_EQ(IniProfile(path()).readString(c.section, c.key, c.def), c.expected) << c.what;
}

const std::string kLong(3000, 'x');
// Cut at 2047 bytes: the 'a's fill bytes 0 to 2045, and the first 3-byte character takes bytes
// 2046 to 2048. It does not fit whole, so it is dropped, and 2046 bytes remain.
const std::string kChinese = [] {
    std::string s(2046, 'a');
    return s + "行行"; // the first 3-byte character straddles byte 2047
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"no file gives the default", "", "option", "EndTitleCol", "Z", "Z"},
        ReadCase{"plain value", "[option]\r\nStartTitleRow=2\r\n", "option", "StartTitleRow", "1", "2"},
        ReadCase{"missing key gives the default", "[option]\r\nStartTitleRow=2\r\n", "option", "EndTitleCol", "Z", "Z"},
        ReadCase{"empty value is empty, not the default", "[option]\r\nEndTitleCol=\r\n", "option", "EndTitleCol", "Z", ""},
        ReadCase{"names without regard to case, no final newline", "[OPTION]\r\nstarttitlerow=3", "option", "StartTitleRow", "1", "3"},
        ReadCase{"blanks and one pair of quotes dropped", "[option]\r\n  K  =  \" AB \"  \r\n", "option", "K", "", " AB "},
        ReadCase{"single quotes too", "[option]\r\nK='x'\r\n", "option", "K", "", "x"},
        ReadCase{"unmatched quotes kept", "[option]\r\nK=\"x'\r\n", "option", "K", "", "\"x'"},
        ReadCase{"LF-only lines", "[a]\nK=1\n[option]\nK=2\n", "option", "K", "", "2"},
        ReadCase{"first of duplicate keys wins", "[option]\r\nK=1\r\nK=2\r\n", "option", "K", "", "1"},
        ReadCase{"first of duplicate sections wins", "[option]\r\nK=1\r\n[option]\r\nK=2\r\nL=3\r\n", "option", "L", "d", "d"},
        ReadCase{"key of another section not found", "[other]\r\nK=1\r\n[option]\r\n", "option", "K", "d", "d"},
        ReadCase{"comment is no key", "[option]\r\n;K=1\r\n", "option", "K", "d", "d"},
        ReadCase{"value cut to 2047 bytes", "[option]\r\nK=" + kLong + "\r\n", "option", "K", "", std::string(2047, 'x')},
        ReadCase{"cut never splits a character", "[option]\r\nK=" + kChinese + "\r\n", "option", "K", "", std::string(2046, 'a')},
        ReadCase{"Chinese value", "[option]\r\nK=工资表\r\n", "option", "K", "", "工资表"},
        ReadCase{"binary garbage reads as defaults", bytes("\x00\xff[opt\x01ion]\x7f=\x80\r\n\x00K"), "option", "K", "d", "d"},
        ReadCase{"a UTF-8 byte-order mark (Notepad's) is skipped", "\xEF\xBB\xBF[option]\r\nStartTitleRow=2\r\n", "option",
                 "StartTitleRow", "1", "2"},
        ReadCase{"UTF-16 with its mark", utf16(u"[option]\r\nEndTitleCol=H\r\nK=工资\r\n"), "option", "K", "", "工资"},
        ReadCase{"UTF-16 big endian", utf16(u"[option]\r\nEndTitleCol=H\r\n", true), "option", "EndTitleCol", "Z", "H"},
        ReadCase{"UTF-16 beyond the basic plane", utf16(u"[option]\r\nK=\U00020BB7\r\n"), "option", "K", "", "\U00020BB7"}));

// A section exists only if it holds at least one key, even one with an empty value; blank lines
// and comments under the header do not count, and the match ignores case.
TEST_F(IniTest, SectionCountsOnlyWithAKey)
{
    const struct {
        std::string file;
        bool present;
    } cases[] = {
        {"[option]\r\n", false},
        {"[option]\r\n\r\n; note\r\n[other]\r\nK=1\r\n", false},
        {"[Option]\r\nK=\r\n", true},
        {"", false},
    };
    for (const auto& c : cases) {
        // The same path is rewritten for each case; the "" case writes an empty file rather than
        // none.
        spit(path(), c.file);
        EXPECT_EQ(IniProfile(path()).sectionExists("option"), c.present) << c.file;
    }
}

struct WriteCase {
    const char* what;
    // The sentinel is "-" because an empty `before` is a real case: an empty file.
    std::string before; // "-" for no file
    std::vector<std::pair<const char*, const char*>> writes;
    std::string after;
};

class IniWriteTest : public IniTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, KeepsEveryOtherByte)
{
    const WriteCase& c = GetParam();
    if (c.before != "-")
        spit(path(), c.before);
    IniProfile ini(path());
    // Each write goes to section "option", in the listed order, through one profile object, so
    // later writes see the earlier ones.
    for (const auto& [key, value] : c.writes)
        ini.writeString("option", key, value);
    EXPECT_EQ(slurp(path()), c.after) << c.what;
}

// Expected outputs show the rules: a found key keeps its spelling and the text before '=', and the
// new value follows '=' directly; each CR or LF in a value becomes a space, so "a\r\nL=b" is
// stored as "a  L=b"; a new key goes after the section's last key, before any blank line.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"new file with the four defaults", "-",
                  {{"StartTitleRow", "1"}, {"EndTitleRow", "1"}, {"StartTitleCol", "A"}, {"EndTitleCol", ""}},
                  "[option]\r\nStartTitleRow=1\r\nEndTitleRow=1\r\nStartTitleCol=A\r\nEndTitleCol=\r\n"},
        WriteCase{"existing key in its own line, the rest kept",
                  "; note\r\n[a]\r\nx=1\r\n[option]\r\nStartTitleRow=5\r\n\r\n[b]\r\ny=2",
                  {{"StartTitleRow", "7"}},
                  "; note\r\n[a]\r\nx=1\r\n[option]\r\nStartTitleRow=7\r\n\r\n[b]\r\ny=2"},
        WriteCase{"new key after the section's last key", "[option]\r\nA=1\r\n\r\n[b]\r\ny=2\r\n",
                  {{"B", "2"}}, "[option]\r\nA=1\r\nB=2\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"new section at the end of a file without final newline", "[a]\r\nx=1",
                  {{"K", "v"}}, "[a]\r\nx=1\r\n[option]\r\nK=v\r\n"},
        WriteCase{"LF-only file keeps its line ends", "[option]\nK=1\nL=2\n",
                  {{"K", "3"}}, "[option]\nK=3\nL=2\n"},
        WriteCase{"section header without keys", "[option]\r\n", {{"K", "v"}}, "[option]\r\nK=v\r\n"},
        WriteCase{"section header is the last line", "[option]", {{"K", "v"}}, "[option]\r\nK=v\r\n"},
        WriteCase{"key found without regard to case keeps its spelling", "[Option]\r\nstarttitlerow = 1 \r\n",
                  {{"StartTitleRow", "2"}}, "[Option]\r\nstarttitlerow =2\r\n"},
        WriteCase{"empty value keeps the key", "[option]\r\nEndTitleCol=H\r\n",
                  {{"EndTitleCol", ""}}, "[option]\r\nEndTitleCol=\r\n"},
        WriteCase{"line breaks in a value cannot make new lines", "-",
                  {{"K", "a\r\nL=b"}}, "[option]\r\nK=a  L=b\r\n"},
        WriteCase{"binary garbage elsewhere survives", bytes("\x00\xff\r\n[option]\r\nK=1\r\n"),
                  {{"K", "2"}}, bytes("\x00\xff\r\n[option]\r\nK=2\r\n")},
        WriteCase{"a UTF-8 mark is kept", "\xEF\xBB\xBF[option]\r\nK=1\r\n", {{"K", "2"}, {"L", "行"}},
                  "\xEF\xBB\xBF[option]\r\nK=2\r\nL=行\r\n"},
        WriteCase{"a UTF-16 file stays UTF-16", utf16(u"[option]\r\nK=1\r\n"), {{"K", "工资"}},
                  utf16(u"[option]\r\nK=工资\r\n")},
        WriteCase{"a big-endian one too", utf16(u"[a]\r\n", true), {{"K", "v"}},
                  utf16(u"[a]\r\n[option]\r\nK=v\r\n", true)}));

TEST_F(IniTest, AFileThatIsThereButCannotBeReadIsSaid)
{
    // Missing: nothing to say, the defaults apply.
    EXPECT_NO_THROW(IniProfile(path()).checkReadable());
    spit(path(), "[option]\r\nK=1\r\n");
    EXPECT_NO_THROW(IniProfile(path()).checkReadable());

    // No permission to read it: as `nobody` when the suite runs as root.
    ::chmod(path().c_str(), 0200);
    ASSERT_EQ(testsupport::handToUnprivileged(m_dir.path().toStdString()), "");
    EXPECT_EQ(testsupport::runUnprivileged([&]() -> std::string {
                  try {
                      IniProfile(path()).checkReadable();
                  } catch (const platform::IniReadError& e) {
                      const std::string expected = "Unable to read " + path() + ": permission denied";
                      return e.what() == expected ? std::string() : "said: " + std::string(e.what());
                  }
                  return "an unreadable file passed";
              }),
              "");

    // A folder where the file should be.
    const std::string folder = m_dir.filePath(QStringLiteral("folder.ini")).toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    try {
        IniProfile(folder).checkReadable();
        ADD_FAILURE() << "a folder passed";
    } catch (const platform::IniReadError& e) {
        // describe gives the same failure in the chosen language, naming the path; what() carries
        // the English form.
        EXPECT_EQ(platform::describe(e, platform::Language::Chinese), "无法读取设置文件“" + folder + "”：这是一个文件夹");
        EXPECT_EQ(std::string(e.what()), "Unable to read " + folder + ": it is a folder");
    }
}

TEST_F(IniTest, RefusedWriteNamesTheFileAndChangesNothing)
{
    // A regular file where the folder should be: refused whoever runs the test (root included).
    spit(m_dir.filePath(QStringLiteral("notafolder")).toStdString(), "x");
    // The path runs through a regular file, so no write can succeed, whatever the user's rights.
    const std::string blocked = m_dir.filePath(QStringLiteral("notafolder/sys.ini")).toStdString();
    IniProfile ini(blocked);
    try {
        ini.writeString("option", "K", "v");
        FAIL() << "write should be refused";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + blocked + ": a part of the path is not a folder");
        EXPECT_EQ(platform::describe(e, platform::Language::Chinese),
                  "无法写入设置文件“" + blocked + "”：路径中有一项不是文件夹");
    }
    // createEmpty is refused for the same path and throws the same error type.
    EXPECT_THROW(ini.createEmpty(), IniWriteError);

    // A folder standing where the file should be.
    ASSERT_EQ(::mkdir(path().c_str(), 0755), 0);
    EXPECT_THROW(IniProfile(path()).writeString("option", "K", "v"), IniWriteError);
    // A folder at the file's path reads as a missing file: the default comes back.
    EXPECT_EQ(IniProfile(path()).readString("option", "K", "d"), "d");
}

TEST_F(IniTest, ReadOnlyFileIsRefusedForOrdinaryUsers)
{
    spit(path(), "[option]\r\nK=1\r\n");
    ::chmod(path().c_str(), 0444);
    // The folder stays writable: the file's own mode must be honoured.
    ASSERT_EQ(testsupport::handToUnprivileged(m_dir.path().toStdString()), "");
    EXPECT_EQ(testsupport::runUnprivileged([&]() -> std::string {
                  try {
                      IniProfile(path()).writeString("option", "K", "2");
                  } catch (const IniWriteError&) {
                      return {};
                  }
                  return "the read-only file was written";
              }),
              "");
    // The refused write must also leave every byte of the file as it was.
    EXPECT_EQ(slurp(path()), "[option]\r\nK=1\r\n");
}

TEST_F(IniTest, CreateEmptyMakesAZeroByteFileAndKeepsAnExistingOne)
{
    IniProfile ini(path());
    EXPECT_FALSE(ini.fileExists());
    ini.createEmpty();
    EXPECT_TRUE(ini.fileExists());
    EXPECT_EQ(slurp(path()), "");
    spit(path(), "[option]\r\nK=1\r\n");
    // createEmpty on an existing file leaves its content untouched; only a missing file is
    // created, with zero bytes.
    ini.createEmpty();
    EXPECT_EQ(slurp(path()), "[option]\r\nK=1\r\n");
}

} // namespace
