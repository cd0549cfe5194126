// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/zippackage.h"

#include "spreadsheet/model/types.h"

#include <zip.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace ss {

namespace {

// libzip's own message text for an error code.
std::string errorString(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

// What a user should read for a libzip failure while opening.
std::string openFault(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return "the file is damaged or truncated (not a complete zip package)";
    case ZIP_ER_NOENT:
        return "file not found";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        return "cannot be read (" + errorString(code) + ")";
    case ZIP_ER_MULTIDISK:
        return "is a multi-part zip archive, which is not supported";
    default:
        return "cannot be opened as a zip package (" + errorString(code) + ")";
    }
}

// Each read fills up to 256 KiB. With kPipelineDepth buffers in flight, at most 1 MiB waits
// between the inflating and parsing threads.
constexpr std::size_t kChunkBytes = 256 * 1024;
// Parts at least this large inflate on a helper thread.
constexpr std::uint64_t kPipelineBytes = 4u << 20;
constexpr int kPipelineDepth = 4;

// Lets unique_ptr close a member file on every exit path, including the throws from fail.
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

ZipPackage::ZipPackage(const std::string& path)
    : m_name(path)
{
    int code = 0;
    m_zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!m_zip)
        fail(openFault(code));
}

ZipPackage::ZipPackage(const void* data, std::size_t size, std::string name)
    : m_name(std::move(name))
{
    zip_error_t error;
    zip_error_init(&error);
    // Passing "" for an empty buffer keeps the pointer non-null. A freep of 0 means libzip does
    // not free the data, so the caller keeps it alive while the package is used.
    zip_source_t* src = zip_source_buffer_create(size ? data : "", size, 0, &error);
    if (!src) {
        zip_error_fini(&error);
        fail("cannot be opened (out of memory)");
    }
    m_zip = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!m_zip) {
        const int code = zip_error_code_zip(&error);
        // On a failed open the source still belongs to this code and is freed here.
        zip_source_free(src);
        zip_error_fini(&error);
        fail(openFault(code));
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage()
{
    // Discarding closes the read-only archive without writing anything back.
    if (m_zip)
        zip_discard(m_zip);
}

void ZipPackage::fail(const std::string& what) const
{
    throw FileError(m_name + ": " + what);
}

std::vector<std::string> ZipPackage::names() const
{
    std::vector<std::string> out;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // Entries whose name cannot be read are left out of the list.
        if (const char* s = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            out.emplace_back(s);
    }
    return out;
}

std::int64_t ZipPackage::locate(std::string_view member) const
{
    // A leading slash is dropped, so "/xl/styles.xml" and "xl/styles.xml" find the same member. An
    // exact match is tried before a case-insensitive one, and a negative value means not found.
    if (!member.empty() && member.front() == '/')
        member.remove_prefix(1);
    const std::string name(member);
    zip_int64_t i = zip_name_locate(m_zip, name.c_str(), 0);
    if (i < 0)
        i = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    return i;
}

bool ZipPackage::has(std::string_view member) const
{
    return locate(member) >= 0;
}

void ZipPackage::read(std::string_view member, const Sink& sink) const
{
    const std::int64_t index = locate(member);
    const std::string shown(member);
    if (index < 0)
        fail("the package has no part \"" + shown + "\"");

    zip_stat_t st;
    zip_stat_init(&st);
    std::uint64_t compressed = 0;
    // compressed stays 0 when the stat lacks the compressed size, and the ratio test in pull then
    // fails any member past the grace bytes.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE))
        compressed = st.comp_size;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        fail("part \"" + shown + "\" is encrypted");

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!file) {
        // Encryption and unsupported compression get their own messages; other codes keep libzip's
        // text.
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            fail("part \"" + shown + "\" is encrypted");
        if (code == ZIP_ER_COMPNOTSUPP)
            fail("part \"" + shown + "\" uses a compression method that is not supported");
        fail("part \"" + shown + "\" cannot be read (" + errorString(code) + ")");
    }

    // Counts what comes out of the member and stops at the limits; returns 0 at the end.
    std::uint64_t memberRead = 0;
    // Counts per member and across the whole package, since m_totalRead persists between reads.
    // Many moderate parts still stop at the total limit, and past the grace bytes the inflated
    // size may not exceed kMaxRatio times the compressed size.
    auto pull = [&](char* buf, std::size_t cap) -> std::size_t {
        const zip_int64_t n = zip_fread(file.get(), buf, cap);
        if (n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            fail("part \"" + shown + "\" is damaged (" + errorString(code) + ")");
        }
        memberRead += std::uint64_t(n);
        m_totalRead += std::uint64_t(n);
        if (memberRead > kMaxMemberBytes || m_totalRead > kMaxTotalBytes)
            fail("part \"" + shown + "\" expands to more data than a workbook may hold "
                 "(a damaged file or a zip bomb)");
        if (memberRead > kRatioGraceBytes && memberRead / kMaxRatio > compressed)
            fail("part \"" + shown + "\" expands far more than real data does "
                 "(a damaged file or a zip bomb)");
        return std::size_t(n);
    };

    // An unknown stated size takes the single-thread path.
    const bool large = (st.valid & ZIP_STAT_SIZE) && st.size >= kPipelineBytes;
    if (!large) {
        std::unique_ptr<char[]> buf(new char[kChunkBytes]);
        // pull returns 0 only at the end of the member, which ends the loop.
        while (const std::size_t n = pull(buf.get(), kChunkBytes))
            sink(std::string_view(buf.get(), n));
        return;
    }

    // A large part (a big sheet) inflates on a second thread while this one hands the chunks
    // on, so decompression and parsing overlap. The stated size only chooses the way; the
    // limits above count what really comes out. Only the helper thread touches libzip here.
    struct Queue {
        std::mutex mutex;
        std::condition_variable changed;
        // Buffers cycle from spare to the inflater, which fills them into full, then to the sink
        // and back to spare, so kPipelineDepth bounds the memory used.
        std::deque<std::pair<std::unique_ptr<char[]>, std::size_t>> full;
        std::vector<std::unique_ptr<char[]>> spare;
        bool done = false;
        bool stop = false;
        std::exception_ptr error;
    } q;
    for (int i = 0; i < kPipelineDepth; ++i)
        q.spare.emplace_back(new char[kChunkBytes]);

    std::thread inflater([&] {
        try {
            for (;;) {
                std::unique_ptr<char[]> buf;
                {
                    std::unique_lock lock(q.mutex);
                    // The inflater waits for a free buffer, or for stop when the consumer has
                    // finished or failed.
                    q.changed.wait(lock, [&] { return q.stop || !q.spare.empty(); });
                    if (q.stop)
                        break;
                    buf = std::move(q.spare.back());
                    q.spare.pop_back();
                }
                const std::size_t n = pull(buf.get(), kChunkBytes);
                std::lock_guard lock(q.mutex);
                // At the end of the member the buffer is dropped and the loop leaves to set done.
                if (n == 0)
                    break;
                q.full.emplace_back(std::move(buf), n);
                q.changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(q.mutex);
            // A fault from pull is kept here and rethrown on the calling thread, where the sink's
            // caller can catch it.
            q.error = std::current_exception();
        }
        std::lock_guard lock(q.mutex);
        // done is set on every exit path, so the consumer's wait always ends.
        q.done = true;
        q.changed.notify_all();
    });
    // stop wakes an inflater waiting for a spare buffer. The join must come before q, file and the
    // lambdas it uses go out of scope.
    auto finish = [&] {
        {
            std::lock_guard lock(q.mutex);
            q.stop = true;
            q.changed.notify_all();
        }
        inflater.join();
    };
    try {
        for (;;) {
            std::pair<std::unique_ptr<char[]>, std::size_t> chunk;
            {
                std::unique_lock lock(q.mutex);
                q.changed.wait(lock, [&] { return !q.full.empty() || q.done; });
                // Queued chunks are handed on before a stored error is rethrown, so the sink sees
                // all data inflated before the fault.
                if (q.full.empty()) {
                    if (q.error)
                        std::rethrow_exception(q.error);
                    break;
                }
                chunk = std::move(q.full.front());
                q.full.pop_front();
            }
            // The sink runs without the lock, so the inflater keeps filling buffers while parsing
            // goes on.
            sink(std::string_view(chunk.first.get(), chunk.second));
            std::lock_guard lock(q.mutex);
            q.spare.push_back(std::move(chunk.first));
            q.changed.notify_all();
        }
    } catch (...) {
        // A sink exception still stops and joins the thread before unwinding, because the thread
        // holds references to this frame.
        finish();
        throw;
    }
    finish();
}

std::string ZipPackage::readAll(std::string_view member) const
{
    std::string out;
    // The whole member is held in memory; the limits checked by pull bound its size.
    read(member, [&](std::string_view chunk) { out.append(chunk); });
    return out;
}

std::string ZipPackage::readPrefix(std::string_view member, std::size_t maxBytes) const
{
    // Reads at most maxBytes from the start of the member without counting them toward
    // m_totalRead; a shorter member gives a shorter string.
    const std::int64_t index = locate(member);
    if (index < 0)
        fail("the package has no part \"" + std::string(member) + "\"");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!file)
        fail("part \"" + std::string(member) + "\" cannot be read ("
             + errorString(zip_error_code_zip(zip_get_error(m_zip))) + ")");
    std::string out(maxBytes, '\0');
    std::size_t got = 0;
    while (got < maxBytes) {
        const zip_int64_t n = zip_fread(file.get(), out.data() + got, maxBytes - got);
        if (n < 0)
            fail("part \"" + std::string(member) + "\" is damaged");
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    // The buffer was sized for maxBytes and is cut to the bytes actually read.
    out.resize(got);
    return out;
}

} // namespace ss
