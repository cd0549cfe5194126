// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/reader.h"

#include "platform/trim.h"
#include "spreadsheet/import/biff8/biff8reader.h"
#include "spreadsheet/import/ods/odsreader.h"
#include "spreadsheet/import/xlsx/xlsxreader.h"
#include "spreadsheet/import/xmlparser.h"
#include "spreadsheet/import/zippackage.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ss {

namespace {

constexpr unsigned char kOle2Magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::string_view kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";
// Larger .xls files than this do not exist in practice (the format's own limits are far below).
constexpr std::uint64_t kMaxXlsBytes = 1ull << 30;

// Fewer than four bytes never match, so a tiny file falls through to the OLE2 test and then to
// notAWorkbook; "PK" followed by 3,4 or 5,6 is all that is checked, and the archive itself is
// opened only afterwards by ZipPackage.
bool isZip(const unsigned char* b, std::size_t n)
{
    // A local file header, or the end record of an empty archive.
    return n >= 4 && b[0] == 'P' && b[1] == 'K'
        && ((b[2] == 3 && b[3] == 4) || (b[2] == 5 && b[3] == 6));
}

bool isOle2(const unsigned char* b, std::size_t n)
{
    // The length test comes first, so memcmp never reads past a short buffer of fewer than eight
    // bytes.
    return n >= 8 && std::memcmp(b, kOle2Magic, 8) == 0;
}

// Finds whether META-INF/manifest.xml gives the package (path "/") the spreadsheet media type.
class ManifestHandler : public XmlHandler {
public:
    // Set by any matching entry and never reset, so one root entry with the spreadsheet type
    // decides the whole manifest.
    bool spreadsheet = false;
    void startElement(const XmlName& name, const XmlAttributes& atts) override
    {
        // Only the local name is compared, so the namespace prefix the file uses plays no part.
        if (name.local != "file-entry")
            return;
        // An entry lacking either attribute is skipped; entries for members other than "/" never
        // set the flag.
        const char* path = atts.find("full-path");
        const char* type = atts.find("media-type");
        if (path && type && std::string_view(path) == "/"
            && std::string_view(type).starts_with(kOdsMime))
            spreadsheet = true;
    }
    void endElement(const XmlName&) override {}
};

// What a zip package holds. Throws FileError for a zip that is no workbook.
FileFormat classifyZip(const ZipPackage& zip)
{
    // Tested first, so a package that also carries OpenDocument members is read as xlsx.
    if (zip.has("[Content_Types].xml"))
        return FileFormat::Xlsx;
    if (zip.has("mimetype")) {
        // Only the first 200 bytes of the member are read, then surrounding whitespace is trimmed
        // before the prefix test.
        const std::string prefix = zip.readPrefix("mimetype", 200);
        const std::string_view mime = platform::trim(prefix);
        if (mime.starts_with(kOdsMime))
            return FileFormat::Ods;
        // Another OpenDocument type (text, presentation and so on) gets its own message naming
        // that type instead of the generic one below.
        if (mime.starts_with("application/vnd.oasis.opendocument."))
            throw FileError(zip.name() + " is an OpenDocument file but not a spreadsheet ("
                            + std::string(mime) + ")");
    }
    // Reached when the mimetype member is absent or names no OpenDocument type: the manifest then
    // decides, and only if content.xml is present as well.
    if (zip.has("content.xml") && zip.has("META-INF/manifest.xml")) {
        ManifestHandler manifest;
        XmlParser::parse(zip, "META-INF/manifest.xml", manifest);
        if (manifest.spreadsheet)
            return FileFormat::Ods;
    }
    throw FileError(zip.name() + " is a zip archive but not a workbook", ErrorKind::NotAWorkbook, zip.name());
}

[[noreturn]] void notAWorkbook(const std::string& name)
{
    throw FileError(name + " is not a workbook (not an .xlsx, .ods or .xls file)", ErrorKind::NotAWorkbook, name);
}

// classifyZip returns Xlsx or Ods or throws; notAWorkbook is [[noreturn]], so no return is needed
// after the switch.
std::unique_ptr<Workbook> readZip(const ZipPackage& zip, const std::string& name)
{
    switch (classifyZip(zip)) {
    case FileFormat::Xlsx:
        return readXlsx(zip, name);
    case FileFormat::Ods:
        return readOds(zip, name);
    default:
        notAWorkbook(name);
    }
}

std::unique_ptr<Workbook> readOle2(const void* data, std::size_t size, const std::string& name)
{
    return readBiff8(data, size, name);
}

// Runs a reader and gives every failure the form callers expect: a FileError naming the file.
template<typename F>
std::unique_ptr<Workbook> guarded(const std::string& name, F&& read)
{
    // Error is caught first: one that already names a file is rethrown as it is, any other gets
    // this name, and kind Other becomes Unreadable; the handlers below see only what is not an
    // Error.
    try {
        return read();
    } catch (const Error& e) {
        if (!e.file().empty())
            throw;
        // Every failure names its file, for the texts made in other languages.
        throw FileError(e.what(), e.kind() == ErrorKind::Other ? ErrorKind::Unreadable : e.kind(), name);
    } catch (const std::bad_alloc&) {
        throw FileError(name + ": too large to read (out of memory)");
    } catch (const std::exception& e) {
        throw FileError(name + ": cannot be read (" + e.what() + ")");
    }
}

// An open file descriptor, closed on every way out.
class Fd {
public:
    // Takes ownership of `fd`; a negative value owns nothing. Copying is deleted so the descriptor
    // is closed exactly once.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string systemFault(int err)
{
    return std::strerror(err);
}

// Opens the file for reading, refusing what is no regular file. Fills `st`.
int openFile(const std::string& path, struct stat& st)
{
    if (path.empty())
        throw FileError("no file name given");
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before fstat can refuse it;
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is saved at once, before any later call can change it.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            throw FileError(path + ": file not found", ErrorKind::FileNotFound, path);
        if (err == EACCES || err == EPERM)
            throw FileError(path + ": permission denied, the file cannot be read", ErrorKind::PermissionDenied, path);
        throw FileError(path + ": cannot be opened (" + systemFault(err) + ")");
    }
    // No Fd owns the descriptor yet, so each refusal here closes it by hand; the caller wraps the
    // returned value.
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw FileError(path + ": cannot be read (" + systemFault(err) + ")");
    }
    // Tested before S_ISREG so a folder gets its own message and kind.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw FileError(path + " is a folder, not a workbook file", ErrorKind::IsFolder, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(path + " is not a regular file, so it cannot be a workbook", ErrorKind::NotRegularFile, path);
    }
    return fd;
}

// Reads up to `size` bytes; fewer only at the end of the file.
std::size_t readFully(int fd, void* buf, std::size_t size, const std::string& path)
{
    // read may return fewer bytes than asked, so it loops; EINTR retries, and 0 is the end of
    // file, giving a short count: a three-byte file asked for eight returns 3.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(buf) + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(path + ": cannot be read (" + systemFault(errno) + ")");
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

} // namespace

// Only eight bytes are sniffed; every Error collapses to Unknown, so an empty, missing or
// unreadable file gives Unknown instead of throwing.
FileFormat detectFormat(const std::string& path)
{
    try {
        struct stat st;
        Fd fd(openFile(path, st));
        unsigned char head[8] = {};
        const std::size_t n = readFully(fd.get(), head, sizeof head, path);
        if (isOle2(head, n))
            return FileFormat::Xls;
        if (isZip(head, n)) {
            // The zip is reopened by path; the descriptor served only to read the head.
            ZipPackage zip(path);
            return classifyZip(zip);
        }
    } catch (const Error&) {
    }
    return FileFormat::Unknown;
}

namespace {

// A relative path is joined to the working directory without resolving "." or ".."; if getcwd
// fails the path is returned as given.
std::string absolutePath(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::unique_ptr<Workbook> readFileWorkbook(const std::string& path)
{
    return guarded(path, [&]() -> std::unique_ptr<Workbook> {
        struct stat st;
        Fd fd(openFile(path, st));
        unsigned char head[8] = {};
        const std::size_t n = readFully(fd.get(), head, sizeof head, path);
        if (n == 0)
            throw FileError(path + ": the file is empty, not a workbook", ErrorKind::EmptyFile, path);
        if (isZip(head, n)) {
            ZipPackage zip(path);
            return readZip(zip, path);
        }
        if (isOle2(head, n)) {
            // The size comes from fstat and is capped before the whole file is held in memory.
            if (std::uint64_t(st.st_size) > kMaxXlsBytes)
                throw FileError(path + ": too large for an .xls workbook");
            std::vector<unsigned char> bytes(std::size_t(st.st_size));
            // The sniffed head is reused and only the rest is read; resize keeps what was actually
            // read, e.g. st_size 4096 with n 8 and rest 4088 gives 4096 bytes.
            std::memcpy(bytes.data(), head, n);
            const std::size_t rest = readFully(fd.get(), bytes.data() + n, bytes.size() - n, path);
            bytes.resize(n + rest);
            return readOle2(bytes.data(), bytes.size(), path);
        }
        notAWorkbook(path);
    });
}

} // namespace

std::unique_ptr<Workbook> readWorkbook(const std::string& path)
{
    // The source file is recorded only after a successful read, so a failure adds nothing.
    std::unique_ptr<Workbook> book = readFileWorkbook(path);
    book->addSourceFile(absolutePath(path));
    return book;
}

std::unique_ptr<Workbook> readWorkbookFromMemory(const void* data, std::size_t size,
                                                 const std::string& name)
{
    // Unlike the file path, the OLE2 bytes go to the reader as given, with no kMaxXlsBytes test.
    return guarded(name, [&]() -> std::unique_ptr<Workbook> {
        const auto* b = static_cast<const unsigned char*>(data);
        if (size == 0)
            throw FileError(name + ": the file is empty, not a workbook", ErrorKind::EmptyFile, name);
        if (isZip(b, size)) {
            ZipPackage zip(data, size, name);
            return readZip(zip, name);
        }
        if (isOle2(b, size))
            return readOle2(data, size, name);
        notAWorkbook(name);
    });
}

} // namespace ss
