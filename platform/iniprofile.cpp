// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/iniprofile.h"

#include "platform/trim.h"
#include "platform/utf8.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Byte offsets into the decoded text. The break is excluded from begin..end, so end equals next
// only on a last line that has no break.
struct Line {
    std::size_t begin = 0;      // first byte of the line
    std::size_t end = 0;        // one past the last byte before the line break
    std::size_t next = 0;       // first byte of the following line (after the break)
};

enum class Kind { Other, Section, Key };

// The name view points into the string given to parseLine, so it is valid only while that string
// lives unchanged.
struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;      // section or key name, trimmed
    std::size_t valueBegin = 0; // key lines: first byte after "="
};

// Only A to Z fold, so names match case-blind for ASCII while every other byte, UTF-8 included,
// must match exactly.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// CRLF, a lone CR or a lone LF each count as one break; e.g. "a\r\nb" gives {0,1,3} and {3,4,4}.
// An empty text gives no lines, and a final break adds no empty line.
std::vector<Line> splitLines(const std::string& text)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        std::size_t i = pos;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        line.end = i;
        if (i < text.size()) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i += 2;
            else
                ++i;
        }
        line.next = i;
        lines.push_back(line);
        pos = i;
    }
    return lines;
}

// Trimmed blank lines and lines starting with ';' are Other. A '[' line is a section even without
// ']', its name then running to the line end. The '=' is searched in the untrimmed content, so
// valueBegin is an absolute offset just past the first '='; a line without '=' is Other.
Parsed parseLine(const std::string& text, const Line& line)
{
    Parsed p;
    std::string_view content(text.data() + line.begin, line.end - line.begin);
    const std::string_view body = trimBlanks(content);
    if (body.empty() || body.front() == ';')
        return p;
    if (body.front() == '[') {
        std::string_view name = body.substr(1);
        const auto close = name.find(']');
        if (close != std::string_view::npos)
            name = name.substr(0, close);
        p.kind = Kind::Section;
        p.name = trimBlanks(name);
        return p;
    }
    const auto eq = content.find('=');
    if (eq == std::string_view::npos)
        return p;
    p.kind = Kind::Key;
    p.name = trimBlanks(content.substr(0, eq));
    p.valueBegin = line.begin + eq + 1;
    return p;
}

// The lines of the first section with this name: [first key line candidate, end), and the index
// of its header; npos when the file has no such section.
struct SectionSpan {
    std::size_t header = std::string::npos;
    std::size_t end = 0; // index of the next section's header, or the line count
};

SectionSpan findSection(const std::string& text, const std::vector<Line>& lines, std::string_view section)
{
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = parseLine(text, lines[i]);
        if (p.kind != Kind::Section)
            continue;
        if (span.header != std::string::npos) {
            span.end = i;
            return span;
        }
        if (sameName(p.name, section))
            span.header = i;
    }
    span.end = lines.size();
    return span;
}

// How the file's bytes hold its text; a write keeps it.
enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };


// UTF-16 (after its mark) as UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is
// dropped.
std::string fromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return char32_t(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate followed by a low one combines, e.g. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. A high surrogate with no following pair of bytes falls to the
        // next branch. A non-low follower is not consumed and is decoded on its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Always writes the byte-order mark, so decode recognises the file on the next read. The lead byte
// sets the length; a stray continuation byte becomes a one-unit value of its own. A sequence cut
// short at the end uses only the bytes present.
std::string toUtf16(std::string_view text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto put = [&](char32_t u) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < len && i + std::size_t(k) < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(len);
        // Beyond the basic plane a surrogate pair is written, e.g. 0x1F600 - 0x10000 = 0xF600,
        // giving D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// The file's text as UTF-8 without a byte-order mark, and how the file holds it.
std::string decode(const std::string& raw, Encoding& encoding)
{
    if (raw.starts_with("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8Bom;
        return raw.substr(3);
    }
    if (raw.starts_with("\xFF\xFE")) {
        encoding = Encoding::Utf16Le;
        return fromUtf16(std::string_view(raw).substr(2), false);
    }
    if (raw.starts_with("\xFE\xFF")) {
        encoding = Encoding::Utf16Be;
        return fromUtf16(std::string_view(raw).substr(2), true);
    }
    encoding = Encoding::Utf8;
    return raw;
}

// Puts back the form decode found, so a read followed by a write keeps the file's encoding and
// mark.
std::string encode(const std::string& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + text;
    case Encoding::Utf16Le: return toUtf16(text, false);
    case Encoding::Utf16Be: return toUtf16(text, true);
    case Encoding::Utf8: break;
    }
    return text;
}

// The file's text (decoded), or false with the reason in `err`.
bool readFile(const std::string& path, std::string& out, Encoding& encoding, int& err)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    std::string raw;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno; // EISDIR for a folder
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        raw.append(buffer, std::size_t(n));
    }
    ::close(fd);
    out = decode(raw, encoding);
    return true;
}

// For readers that only need the text: every failure, a missing file included, is simply false.
bool readFile(const std::string& path, std::string& out)
{
    Encoding encoding;
    int err = 0;
    return readFile(path, out, encoding, err);
}

// Cuts a UTF-8 text to at most `limit` bytes without splitting a character.
std::string cutUtf8(std::string_view s, std::size_t limit)
{
    if (s.size() <= limit)
        return std::string(s);
    std::size_t n = limit;
    // Backs up over continuation bytes; e.g. "ab€" is 61 62 E2 82 AC, and a limit of 4 steps back
    // to 2, keeping "ab".
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return std::string(s.substr(0, n));
}

// Line breaks inside a name or value would split it into lines of their own in the file.
std::string oneLine(std::string_view s)
{
    // Each break byte becomes one space, so the length is unchanged.
    std::string r(s);
    for (char& c : r)
        if (c == '\r' || c == '\n')
            c = ' ';
    return r;
}

// e.g. "/etc/x" gives "/etc", "/x" gives "/", and "x" gives ".".
std::string parentDir(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Missing ancestors are created first by recursion. Any existing entry ends the walk, even a file.
// mkdir's result is not looked at; a failure shows when the file itself is created.
void makeDirs(const std::string& dir)
{
    if (dir.empty() || dir == "/" || dir == ".")
        return;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return;
    makeDirs(parentDir(dir));
    ::mkdir(dir.c_str(), 0755);
}

// Writes the whole text beside the file and renames it over, so that a failure half-way never
// leaves a cut file behind. A file the user may not write is refused, even in a writable folder.
void replaceFile(const std::string& path, const std::string& text)
{
    // Resolving a symbolic link makes the rename replace the file it points to, not the link. When
    // realpath fails, e.g. because there is no file yet, the path is used as given.
    std::string target = path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        target = resolved;

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // Checked up front because a rename needs only the folder's write right.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        throw IniWriteError(path, errno);
    makeDirs(parentDir(target));

    // mkstemp fills in the six X's with a unique suffix and creates the file in the same folder,
    // so the rename stays within one file system.
    std::string tmp = target + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        throw IniWriteError(path, errno);
    bool ok = true;
    int err = 0;
    std::size_t done = 0;
    // A write of zero bytes counts as a failure with ENOSPC, so the loop cannot spin forever.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += std::size_t(n);
        else
            err = n < 0 ? errno : ENOSPC;
    }
    // Keeps only the first failure's errno. Later steps still run, so the descriptor is always
    // closed, but the original reason is the one reported.
    auto step = [&](bool succeeded) {
        if (!succeeded && ok) {
            ok = false;
            err = errno;
        }
    };
    if (ok) {
        // The umask can only be read by setting it, so it is set to 0 and restored at once. An
        // existing file keeps its permission bits; a new one gets 0666 less the mask, as open
        // would give it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        step(::fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask)) == 0);
    }
    step(::fsync(fd) == 0);
    step(::close(fd) == 0);
    if (ok)
        step(::rename(tmp.c_str(), target.c_str()) == 0);
    // On any failure the temporary file is removed and the target stays as it was.
    if (!ok) {
        ::unlink(tmp.c_str());
        throw IniWriteError(path, err);
    }
}

// Empty means no override; it is set only through setSysIniPathForTesting.
std::string g_sysIniOverride;

} // namespace

IniProfile::IniProfile(std::string path)
    : m_path(std::move(path))
{
}

// Rereads the file on every call, so each read sees changes made in between. A missing file,
// section or key gives def. The first matching key in the first matching section wins.
std::string IniProfile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    std::string text;
    if (!readFile(m_path, text))
        return std::string(def);
    const auto lines = splitLines(text);
    const SectionSpan span = findSection(text, lines, section);
    if (span.header == std::string::npos)
        return std::string(def);
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const Parsed p = parseLine(text, lines[i]);
        if (p.kind != Kind::Key || !sameName(p.name, key))
            continue;
        std::string_view value = trimBlanks(std::string_view(text).substr(p.valueBegin, lines[i].end - p.valueBegin));
        // Strips one pair of matching quotes after trimming, e.g. "  'a b'  " becomes "a b". A
        // lone quote or a mismatched pair stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return cutUtf8(value, kMaxValue);
    }
    return std::string(def);
}

// Key names come in file order, duplicates included. Each name counts its length plus one zero,
// and the list counts one closing zero. With kSectionBuffer at 10, "ab" and "cde" use 1 + 3 + 4 =
// 8, and a next "x" reaches exactly 10 and still fits.
std::vector<std::string> IniProfile::readSection(std::string_view section) const
{
    std::vector<std::string> names;
    std::string text;
    if (!readFile(m_path, text))
        return names;
    const auto lines = splitLines(text);
    const SectionSpan span = findSection(text, lines, section);
    if (span.header == std::string::npos)
        return names;
    std::size_t used = 1; // the list's closing zero
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const Parsed p = parseLine(text, lines[i]);
        if (p.kind != Kind::Key)
            continue;
        if (used + p.name.size() + 1 > kSectionBuffer)
            break;
        used += p.name.size() + 1;
        names.emplace_back(p.name);
    }
    return names;
}

// A header with no key lines counts as absent, as does a missing or unreadable file.
bool IniProfile::sectionExists(std::string_view section) const
{
    return !readSection(section).empty();
}

// Reads the whole file, edits its decoded text and writes it all back through replaceFile in the
// encoding it was read in. A new file is plain UTF-8 with CRLF breaks. A folder or any other entry
// that is not a regular file is refused before reading.
void IniProfile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string text;
    Encoding encoding = Encoding::Utf8;
    struct stat st {};
    const bool exists = ::stat(m_path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw IniWriteError(m_path, EISDIR);
    if (exists && !S_ISREG(st.st_mode))
        throw IniWriteError(m_path, EINVAL);
    if (int err = 0; exists && !readFile(m_path, text, encoding, err))
        throw IniWriteError(m_path, err);

    const std::string keyText = oneLine(trimBlanks(key));
    const std::string valueText = oneLine(value);
    const auto lines = splitLines(text);
    const SectionSpan span = findSection(text, lines, section);

    // With no such section, a new one is added at the end. An unterminated last line is ended
    // first, so the header starts a line of its own.
    if (span.header == std::string::npos) {
        if (!text.empty() && text.back() != '\n' && text.back() != '\r')
            text += "\r\n";
        text.append("[").append(oneLine(trimBlanks(section))).append("]\r\n");
        text.append(keyText).append("=").append(valueText).append("\r\n");
        replaceFile(m_path, encode(text, encoding));
        return;
    }

    // lastKey starts at the header, so a section with no keys gets the new key right after its
    // header line.
    std::size_t lastKey = span.header;
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const Parsed p = parseLine(text, lines[i]);
        if (p.kind != Kind::Key)
            continue;
        if (sameName(p.name, key)) {
            // Only the bytes after '=' up to the line end change, so the key's spelling, the
            // blanks before '=' and the line break stay as they were.
            text.replace(p.valueBegin, lines[i].end - p.valueBegin, valueText);
            replaceFile(m_path, encode(text, encoding));
            return;
        }
        lastKey = i;
    }

    // The new key goes after the section's last key line, so comments and blank lines after it
    // stay below.
    const Line& after = lines[lastKey];
    std::string insert;
    if (after.next == after.end) // the file ends on this line without a line break
        insert.append("\r\n");
    insert.append(keyText).append("=").append(valueText).append("\r\n");
    text.insert(after.next, insert);
    replaceFile(m_path, encode(text, encoding));
}

// A missing file, or a missing folder on the way to it, is fine. Any other stat failure, a folder,
// or a failing read throws IniReadError with the reason.
void IniProfile::checkReadable() const
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            throw IniReadError(m_path, errno);
        return;
    }
    if (S_ISDIR(st.st_mode))
        throw IniReadError(m_path, EISDIR);
    std::string text;
    Encoding encoding;
    if (int err = 0; !readFile(m_path, text, encoding, err))
        throw IniReadError(m_path, err);
}

// Any entry but a folder counts as the file.
bool IniProfile::fileExists() const
{
    struct stat st {};
    return ::stat(m_path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// O_EXCL never truncates an existing file. EEXIST on something that is not a folder counts as
// success; a folder there is reported as EISDIR.
void IniProfile::createEmpty() const
{
    makeDirs(parentDir(m_path));
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        if (err == EEXIST && fileExists())
            return;
        struct stat st {};
        throw IniWriteError(m_path, err == EEXIST && ::stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : err);
    }
    ::close(fd);
}

std::string executableDir()
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the returned length builds the string. A failure falls
    // back to ".".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    return parentDir(std::string(buf, std::size_t(n)));
}

// The test override wins. Otherwise sys.ini beside the executable is used if it already exists or
// that folder is writable. If not, it goes under XDG_CONFIG_HOME when that is absolute, then under
// HOME's .config, and last under /tmp.
std::string sysIniPath()
{
    if (!g_sysIniOverride.empty())
        return g_sysIniOverride;
    const std::string dir = executableDir();
    const std::string beside = dir + "/sys.ini";
    struct stat st {};
    if (::stat(beside.c_str(), &st) == 0 || ::access(dir.c_str(), W_OK) == 0)
        return beside;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = "/tmp";
    return config + "/qelvo/sys.ini";
}

// Returns the previous override so a test can put it back; an empty path turns the override off.
std::string setSysIniPathForTesting(std::string path)
{
    return std::exchange(g_sysIniOverride, std::move(path));
}

} // namespace platform
