// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/choosererror.h"
#include "filechooser/entrychecks.h"

#include "tests/filechooser/fakeentryhost.h"
#include "tests/filechooser/messageanswers.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ending added after the typed text when a name is refused. Rows build the message as the entry
// plus kInvalid, and for two quoted names the whole entry, quotes included, comes before it.
const QString kInvalid = "\nThe above file name is invalid.";
// Unlike kInvalid, this ending follows the resolved absolute path, built as root plus the row's
// relative path, not the typed text.
const QString kNotFound = "\nFile not found.\nPlease verify the correct file name was given.";

// Parent folders are made first so that nested names such as "sub/inner.xls" can be written. A
// failing ASSERT leaves only this helper; the caller goes on.
void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// root/
//   work/  a.xls b.xlsx Report.xls book.zip sub/inner.xls
//          link.xls -> a.xls   dead.xls -> gone.xls   loop1 <-> loop2
//          toFile.desktop, toFolder.desktop, web.desktop (links), app.desktop (an application)
//   dup/   Same.xls same.xls
class EntryChecksTest : public ::testing::Test {
protected:
    // Each test gets its own fixture, so the tree drawn above is rebuilt in a fresh temporary
    // folder every time.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Expected paths are built from the canonical root, so they can compare equal to the
        // symlink-resolved paths the checks hand back, as link.xls becoming a.xls shows.
        m_root = QFileInfo(m_dir.path()).canonicalFilePath();
        m_work = m_root + "/work";
        for (const char* name : {"a.xls", "b.xlsx", "Report.xls", "book.zip", "sub/inner.xls"})
            touch(m_work + "/" + name);
        // The link targets are relative and resolve inside work. gone.xls is never created, and
        // loop1 and loop2 point at each other, so neither can be resolved to a real file.
        ASSERT_TRUE(QFile::link("a.xls", m_work + "/link.xls"));
        ASSERT_TRUE(QFile::link("gone.xls", m_work + "/dead.xls"));
        ASSERT_TRUE(QFile::link("loop2", m_work + "/loop1"));
        ASSERT_TRUE(QFile::link("loop1", m_work + "/loop2"));
        touch(m_work + "/toFile.desktop",
              "[Desktop Entry]\nType=Link\nName=Pay\nURL=file://" + (m_work + "/a.xls").toUtf8() + "\n");
        touch(m_work + "/toFolder.desktop", "[Desktop Entry]\r\nType=Link\r\nURL=" + (m_work + "/sub").toUtf8() + "\r\n");
        touch(m_work + "/app.desktop", "[Desktop Entry]\nType=Application\nExec=true\nURL=file:///etc\n");
        touch(m_work + "/web.desktop", "[Desktop Entry]\nType=Link\nURL=https://help.qelvo.cn/\n");
        touch(m_root + "/dup/Same.xls");
        touch(m_root + "/dup/same.xls");
    }

    QString work(const QString& name) const { return m_work + "/" + name; }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_work;
    // The tests read asked to see every message box the checks raised, and fill answers with the
    // button each box returns.
    MessageAnswers m_boxes;
};

// One row: the typed text, what AcceptEntry returns, the paths handed to the host, the one folder
// the list moves to, and the message shown.
struct EntryCase {
    const char* entry;
    bool answer;
    QStringList accepted;   // relative to root
    QString comboMove;      // relative to root ("/" for the root of the system); empty: none
    QString message;        // the message's text; empty: none
};

TEST_F(EntryChecksTest, DefaultOptionsResolveEnterAndAccept)
{
    // Parent of the root. From work, ".." climbs to the root and "..." climbs one level more, to
    // up2.
    const QString up2 = QFileInfo(m_root).absolutePath();
    // A folder, or a link file pointing to one, moves the list and returns false. dead.xls is
    // accepted as gone.xls, and loop1 as typed, because these default options do not require the
    // file to exist.
    const EntryCase cases[] = {
        {"", false, {}, "", ""},
        {"   ", false, {}, "", ""},
        {"a.xls", true, {"work/a.xls"}, "", ""},
        {"A.XLS", true, {"work/a.xls"}, "", ""},                     // the list's caption, whatever the case
        {"sub", false, {}, "work/sub", ""},
        {"sub/", false, {}, "work/sub", ""},
        {"sub/inner.xls", true, {"work/sub/inner.xls"}, "work/sub", ""},
        {"..", false, {}, ".", ""},
        {R"("a.xls" "b.xlsx")", true, {"work/a.xls", "work/b.xlsx"}, "", ""},
        {R"("b.xlsx"  "a.xls" )", true, {"work/b.xlsx", "work/a.xls"}, "", ""},
        {"book.zip", true, {"work/book.zip"}, "", ""},                // an archive is chosen, not entered
        {"link.xls", true, {"work/a.xls"}, "", ""},
        {"dead.xls", true, {"work/gone.xls"}, "", ""},
        {"loop1", true, {"work/loop1"}, "", ""},
        {"toFile.desktop", true, {"work/a.xls"}, "", ""},
        {"toFolder.desktop", false, {}, "work/sub", ""},
        {"app.desktop", true, {"work/app.desktop"}, "", ""},
        {"web.desktop", true, {"work/web.desktop"}, "", ""},        // an address is no file to open
        {"nosuch.xls", true, {"work/nosuch.xls"}, "", ""},            // the open dialog's defaults ask for no file
        {"a<b.xls", false, {}, "", "a<b.xls" + kInvalid},
        {"x|y", false, {}, "", "x|y" + kInvalid},
        {"sub//inner.xls", false, {}, "", "sub//inner.xls" + kInvalid},
        {R"("a.xls" "b>c")", false, {}, "", R"("a.xls" "b>c")" + kInvalid},
    };
    // Each row gets a new host, and the shared m_boxes record is cleared so earlier rows cannot
    // add to the count.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        FakeEntryHost host(m_work);
        m_boxes.asked.clear();
        // EntryChecks is built over the host for each call. Its results show up only through the
        // host's records and the message boxes.
        EXPECT_EQ(EntryChecks(host).AcceptEntry(c.entry), c.answer);
        QStringList expected;
        for (const QString& a : c.accepted)
            expected << m_root + "/" + a;
        EXPECT_EQ(host.accepted, expected);
        // "." means the root itself, an empty string means no move, and anything else is taken
        // relative to the root; for example "work/sub" becomes m_root + "/work/sub".
        const QString move = c.comboMove == "." ? m_root : c.comboMove.isEmpty() ? QString() : m_root + "/" + c.comboMove;
        EXPECT_EQ(host.comboMoves, move.isEmpty() ? QStringList() : QStringList{move});
        // When the list moved instead of accepting, the edit's text is selected exactly once.
        if (!move.isEmpty() && !c.answer) {
            EXPECT_EQ(host.selectAllCount, 1) << "the edit keeps its text, all selected";
        }
        // The ASSERT ends the row before asked[0] is read if the count is wrong.
        ASSERT_EQ(m_boxes.asked.size(), c.message.isEmpty() ? 0u : 1u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m_boxes.asked[0].text, c.message);
            // Refusals in open mode carry the caption "Open" and a warning icon.
            EXPECT_EQ(m_boxes.asked[0].caption, "Open");
            EXPECT_EQ(m_boxes.asked[0].icon, QMessageBox::Warning);
        }
    }

    // Dots never go above "/".
    for (const char* entry : {"...", "/../../..", "../../../../../../../../../../.."}) {
        // "/../../.." stays at "/", and the long run of ".." is clamped there as well, so the list
        // never tries to move above the system root.
        FakeEntryHost host(m_work);
        EntryChecks(host).AcceptEntry(entry);
        const QString expected = QString(entry) == "..." ? up2 : "/";
        EXPECT_EQ(host.comboMoves, QStringList{expected}) << entry;
    }
}

TEST_F(EntryChecksTest, NoValidateSkipsTheCharacterTest)
{
    FakeEntryHost host(m_work);
    // with returns the extended option set, which is stored back into the host.
    host.m_options = host.m_options.with(osoNoValidate);
    EXPECT_TRUE(EntryChecks(host).AcceptEntry("a<b.xls"));
    EXPECT_EQ(host.accepted, QStringList{work("a<b.xls")});
    EXPECT_TRUE(m_boxes.asked.empty());
}

// With osoFileMustExist the not-found message wins over the create prompt. The path named is the
// resolved one: dead.xls names gone.xls, and loop1, which cannot be resolved, names itself.
TEST_F(EntryChecksTest, FileMustExist)
{
    const EntryCase cases[] = {
        {"a.xls", true, {"work/a.xls"}, "", ""},
        {"nosuch.xls", false, {}, "", "work/nosuch.xls"},
        {R"("a.xls" "gone.xls")", false, {}, "", "work/gone.xls"}, // one missing refuses both
        {"dead.xls", false, {}, "", "work/gone.xls"},
        {"loop1", false, {}, "", "work/loop1"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        FakeEntryHost host(m_work);
        host.m_options = host.m_options.with(osoFileMustExist).with(osoCreatePrompt);
        m_boxes.asked.clear();
        EXPECT_EQ(EntryChecks(host).AcceptEntry(c.entry), c.answer);
        // Only the count is checked here; the exact paths are covered by the default-options test.
        EXPECT_EQ(host.accepted.size(), c.accepted.size());
        ASSERT_EQ(m_boxes.asked.size(), c.message.isEmpty() ? 0u : 1u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m_boxes.asked[0].text, m_root + "/" + c.message + kNotFound);
        }
    }
}

// The first loop covers the create prompt for a missing name and the second the replace prompt for
// an existing one. In both, the one queued answer decides the return value.
TEST_F(EntryChecksTest, CreateAndReplaceAreAskedAndTheAnswerDecides)
{
    for (const bool yes : {false, true}) {
        FakeEntryHost host(m_work);
        host.m_options = host.m_options.with(osoCreatePrompt);
        m_boxes.asked.clear();
        m_boxes.answers = {yes ? QMessageBox::Yes : QMessageBox::No};
        EXPECT_EQ(EntryChecks(host).AcceptEntry("new.xls"), yes);
        EXPECT_EQ(host.accepted, yes ? QStringList{work("new.xls")} : QStringList{});
        ASSERT_EQ(m_boxes.asked.size(), 1u);
        // The create prompt quotes the name as typed, while the replace prompt below quotes the
        // full path.
        EXPECT_EQ(m_boxes.asked[0].text, "new.xls\nThis file does not exist.\n\nCreate the file?") << "the name only";
        EXPECT_EQ(m_boxes.asked[0].icon, QMessageBox::Question);
        EXPECT_EQ(m_boxes.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // Even after a Yes the checks only return the path; the file is not created on disk.
        EXPECT_FALSE(QFileInfo::exists(work("new.xls"))) << "choosing never creates the file";
    }
    for (const bool yes : {false, true}) {
        FakeEntryHost host(m_work);
        host.m_options = host.m_options.with(osoOverwritePrompt);
        m_boxes.asked.clear();
        m_boxes.answers = {yes ? QMessageBox::Yes : QMessageBox::No};
        EXPECT_EQ(EntryChecks(host).AcceptEntry("a.xls"), yes);
        ASSERT_EQ(m_boxes.asked.size(), 1u);
        EXPECT_EQ(m_boxes.asked[0].text, work("a.xls") + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(m_boxes.asked[0].icon, QMessageBox::Warning);
    }
}

// dup holds Same.xls and same.xls. Both match "SAME.XLS" when case is ignored, so nothing is
// accepted, and the first match is focused in the list for the user to pick.
TEST_F(EntryChecksTest, SeveralItemsWithTheTypedCaption)
{
    FakeEntryHost host(m_root + "/dup");
    EXPECT_FALSE(EntryChecks(host).AcceptEntry("SAME.XLS"));
    ASSERT_EQ(m_boxes.asked.size(), 1u);
    EXPECT_EQ(m_boxes.asked[0].text, "More than one file has the name 'SAME.XLS'.\n\nChoose one from the list of files.");
    EXPECT_EQ(host.focusedItem, 0) << "the first of them is selected";
    EXPECT_TRUE(host.listFocused);
    EXPECT_TRUE(host.accepted.isEmpty());
}

TEST_F(EntryChecksTest, AListClickWinsOverTypedText)
{
    FakeEntryHost host(m_work);
    // The list shows "a" (no extension) and the user clicked it: its path, not the text.
    host.select(host.indexOf("a.xls"), FromList);
    EXPECT_TRUE(EntryChecks(host).AcceptEntry("a"));
    EXPECT_EQ(host.accepted, QStringList{work("a.xls")});
    // Typed after the click: the text wins.
    host.select(host.indexOf("a.xls"), FromEdit);
    EXPECT_TRUE(EntryChecks(host).AcceptEntry("b.xlsx"));
    EXPECT_EQ(host.accepted, QStringList{work("b.xlsx")});
    // A folder clicked after a file: the edit still says the file, the folder is returned.
    host.select(host.indexOf("sub"), FromList);
    EXPECT_TRUE(EntryChecks(host).AcceptEntry("a"));
    EXPECT_EQ(host.accepted, QStringList{work("sub")});
    // Two typed names are taken as typed, whatever is selected.
    host.select(host.indexOf("a.xls"), FromList);
    EXPECT_TRUE(EntryChecks(host).AcceptEntry(R"("b.xlsx" "Report.xls")"));
    EXPECT_EQ(host.accepted, (QStringList{work("b.xlsx"), work("Report.xls")}));
    // An item without a path (a virtual folder) gives nothing to return.
    host.items()[host.indexOf("a.xls")].path.clear();
    EXPECT_FALSE(EntryChecks(host).AcceptEntry("a"));
    EXPECT_TRUE(host.accepted.isEmpty());
}

TEST_F(EntryChecksTest, AFolderWithoutPathResolvesOnlyAbsoluteNames)
{
    // With an empty current folder, a relative name cannot be resolved, so it is refused silently.
    // An absolute path is accepted and moves the list to its folder.
    FakeEntryHost host(QString{});
    EXPECT_FALSE(EntryChecks(host).AcceptEntry("a.xls"));
    EXPECT_TRUE(m_boxes.asked.empty());
    EXPECT_TRUE(EntryChecks(host).AcceptEntry(work("a.xls")));
    EXPECT_EQ(host.accepted, QStringList{work("a.xls")});
    EXPECT_EQ(host.comboMoves, QStringList{m_work}) << "the list moves to the file's folder";
}

TEST_F(EntryChecksTest, ApplyDefaultExt)
{
    // osoExtensionDifferent starts set on every row. It is cleared only when the final extension
    // equals defaultExt, as with .xls against "xls". With no default, both the path and the flag
    // stay as they were.
    const struct {
        QString defaultExt;
        QString path;
        QString mask; // empty: no type selected
        QString result;
        bool extensionDifferent;
    } cases[] = {
        {"xls", "/w/report", "", "/w/report.xls", false},
        {"xls", "/w/report.", "", "/w/report.xls", false},
        {"xls", "/w.d/report", "", "/w.d/report.xls", false},
        {"xls", "/w/report", "*.xls", "/w/report.xls", false},
        {"xls", "/w/report", "*.xlsx", "/w/report.xlsx", true},
        {"xls", "/w/report", "*.xls;*.xlsx", "/w/report.xlsx", true},
        {"xls", "/w/report.xlsx", "*.xls", "/w/report.xlsx", true},   // a known extension stays
        {"xls", "/w/report.txt", "", "/w/report.txt", true},
        {"xls", "/w/report.v2", "*.xls", "/w/report.v2.xls", false},
        {"xls", "/w/report.V2", "*.v2", "/w/report.V2", true},         // the type's own, any case
        {"xls", "/w/report", "*.*", "/w/report.xls", false},           // "*.*" gives no extension
        {"xls", "/w/report", "*.xls ", "/w/report.xls ", true},        // a mask keeps its blanks
        {"", "/w/report", "*.xls", "/w/report", true},                 // no default: nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " / " + c.mask.toStdString());
        FakeEntryHost host(m_work);
        host.m_defaultExt = c.defaultExt;
        host.m_typeMask = c.mask;
        // A type counts as selected exactly when the row gives a mask.
        host.m_typeSelected = !c.mask.isEmpty();
        host.m_options = kDefaultOpenOptions.with(osoExtensionDifferent);
        QString path = c.path;
        EntryChecks(host).ApplyDefaultExt(path);
        EXPECT_EQ(path, c.result);
        EXPECT_EQ(host.options().has(osoExtensionDifferent), c.extensionDifferent);
    }

    // AcceptEntry applies the default extension too: "Report" becomes Report.xls, which exists in
    // work.
    FakeEntryHost host(m_work);
    host.m_defaultExt = "xls";
    EXPECT_TRUE(EntryChecks(host).AcceptEntry("Report"));
    EXPECT_EQ(host.accepted, QStringList{work("Report.xls")});
}

TEST_F(EntryChecksTest, NamesTheSystemCannotTakeWholeAreRefused)
{
    // A file whose name is not valid UTF-8: the list can only show it with a stand-in character.
    const QByteArray badName = QFile::encodeName(m_work) + "/bad\xff.xls";
    // The file is made through POSIX calls with raw bytes, because the name is not valid UTF-8 and
    // cannot be written through a QString path.
    const int fd = ::open(badName.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Qt's own listing does not see the name, so the temporary folder could not remove it.
    struct Unlink {
        const QByteArray& name;
        ~Unlink() { ::unlink(name.constData()); }
    } unlink{badName};
    // fromUtf8 replaces the invalid byte, so this text no longer encodes back to the name on disk.
    const QString shown = QString::fromUtf8("bad\xff.xls");

    // The refusal comes both with and without osoNoValidate, so it does not depend on the
    // character test.
    for (const bool noValidate : {false, true}) {
        FakeEntryHost host(m_work);
        if (noValidate)
            host.m_options = host.m_options.with(osoNoValidate);
        ASSERT_GE(host.indexOf(shown), 0);
        m_boxes.asked.clear();
        EXPECT_FALSE(EntryChecks(host).AcceptEntry(shown));
        ASSERT_EQ(m_boxes.asked.size(), 1u);
        EXPECT_TRUE(m_boxes.asked[0].text.endsWith(kInvalid));
        // Clicked in the list: still no path that names it.
        host.select(host.indexOf(shown), FromList);
        m_boxes.asked.clear();
        EXPECT_FALSE(EntryChecks(host).AcceptEntry(shown));
        EXPECT_EQ(m_boxes.asked.size(), 1u);
        EXPECT_TRUE(host.accepted.isEmpty());
    }

    // Nine-character segments are added until PATH_MAX is reached. With PATH_MAX at 4096, that
    // takes 456 segments and 4104 characters.
    QString deep;
    while (deep.size() < PATH_MAX)
        deep += "abcdefgh/";
    // One name one character over NAME_MAX, and one path over PATH_MAX. Both get the too-long
    // message, with the path shortened to under 300 characters.
    for (const QString& entry : {QString(NAME_MAX + 1, 'n'), deep + "a.xls"}) {
        FakeEntryHost host(m_work);
        m_boxes.asked.clear();
        EXPECT_FALSE(EntryChecks(host).AcceptEntry(entry));
        ASSERT_EQ(m_boxes.asked.size(), 1u);
        EXPECT_TRUE(m_boxes.asked[0].text.contains("\nThe file name is too long."));
        EXPECT_LT(m_boxes.asked[0].text.size(), 300) << "the message shows the path shortened";
        EXPECT_TRUE(host.accepted.isEmpty());
    }
}

// ro.xls is made read-only, and locked holds a file, before the tree is handed to an unprivileged
// user; an empty string from the hand-over means it worked.
TEST_F(EntryChecksTest, PermissionsAsAnOrdinaryUser)
{
    touch(work("ro.xls"));
    ASSERT_EQ(::chmod(QFile::encodeName(work("ro.xls")).constData(), 0444), 0);
    ASSERT_TRUE(QDir().mkdir(work("locked")));
    touch(work("locked/inside.xls"));
    const std::string handed = testsupport::handToUnprivileged(QFile::encodeName(m_root).toStdString());
    ASSERT_EQ(handed, "");
    // Mode 0311 leaves the folder writable and searchable by its owner but unreadable, so listing
    // it fails.
    ASSERT_EQ(::chmod(QFile::encodeName(work("locked")).constData(), 0311), 0);

    // runUnprivileged runs the lambda and returns its string. Each check returns a description of
    // what went wrong, and an empty string means every check passed.
    const std::string failure = testsupport::runUnprivileged([this]() -> std::string {
        // A folder that cannot be read: the system's reason, and nothing moves.
        {
            FakeEntryHost host(m_work);
            // An unreadable folder throws ChooserError, whose text is the folder path, a newline
            // and the system's message for EACCES.
            try {
                EntryChecks(host).AcceptEntry("locked");
                return "no error for an unreadable folder";
            } catch (const ChooserError& e) {
                const QString text = QString::fromUtf8(e.what());
                if (text != work("locked") + "\n" + qt_error_string(EACCES))
                    return "unexpected text: " + text.toStdString();
            }
            if (!host.comboMoves.isEmpty() || !host.accepted.isEmpty())
                return "the list moved or a name was accepted";
        }
        // A read-only file: refused only with osoNoReadOnlyReturn.
        MessageAnswers boxes;
        // The boxes created here record only what is asked inside this run.
        FakeEntryHost host(m_work);
        if (!EntryChecks(host).AcceptEntry("ro.xls"))
            return "read-only file refused without the option";
        host.m_options = host.m_options.with(osoNoReadOnlyReturn);
        // With the option, the read-only file is refused through exactly one message box.
        if (EntryChecks(host).AcceptEntry("ro.xls") || boxes.asked.size() != 1)
            return "read-only file accepted with the option";
        const QString expected = work("ro.xls") + "\nThis file exists with Read Only attributes.\nPlease use a different file name.";
        if (boxes.asked[0].text != expected)
            return "unexpected text: " + boxes.asked[0].text.toStdString();
        return {};
    });
    ::chmod(QFile::encodeName(work("locked")).constData(), 0755);
    EXPECT_EQ(failure, "");
}

} // namespace
