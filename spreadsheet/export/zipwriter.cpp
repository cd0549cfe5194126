// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/zipwriter.h"

#include "spreadsheet/model/types.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace ss::xlsxexport {

namespace {

// A chunk's size: large enough that the 32 KiB priming and the sync marker at its end cost
// nothing worth counting, small enough that a few per thread stay a few megabytes.
constexpr std::size_t kChunk = std::size_t(1) << 20;
constexpr std::size_t kSlack = 64 * 1024;
constexpr std::size_t kWindow = 32 * 1024;
constexpr std::size_t kInlineMember = 64 * 1024;
// Members whose size bound comes this close to 4 GiB get Zip64 sizes in their local header.
constexpr std::uint64_t kClassicLimit = 0xFFFFFFFFull - (64ull << 20);

struct Buffer {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;

    void reserve(std::size_t n)
    {
        if (capacity >= n)
            return;
        data = std::make_unique_for_overwrite<char[]>(n);
        capacity = n;
    }
    void assign(const char* bytes, std::size_t n)
    {
        reserve(n);
        if (n > 0)
            std::memcpy(data.get(), bytes, n);
        size = n;
    }
};

// One step of the file, in order: a member's local header, a chunk of its data, its end.
struct Job {
    enum class Kind : std::uint8_t { Begin, Deflate, End } kind = Kind::Deflate;
    std::string name;   // Begin
    bool zip64 = false; // Begin: Zip64 sizes in the local header
    Buffer in;          // Deflate: the bytes
    Buffer dict;        // Deflate: up to 32 KiB that come before them in the member
    Buffer out;         // Deflate: compressed
    bool final = false; // Deflate: the member's last chunk
    std::uint32_t crc = 0;
    bool failed = false;
    bool done = false;
};

struct Entry {
    std::string name;
    std::uint64_t headerOffset = 0;
    bool zip64Local = false;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint64_t compressed = 0;
};

void put16(std::string& s, std::uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
void put64(std::string& s, std::uint64_t v)
{
    put32(s, std::uint32_t(v));
    put32(s, std::uint32_t(v >> 32));
}

std::uint32_t clamp32(std::uint64_t v)
{
    return v >= 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(v);
}

} // namespace

struct ZipWriter::Impl {
    int fd;
    std::string fileName;
    int level;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;

    std::mutex mutex;
    std::condition_variable work;    // a chunk to deflate, or stop
    std::condition_variable written; // a step reached the file
    std::deque<Job*> todo;           // chunks to deflate, oldest first
    std::deque<std::unique_ptr<Job>> queue; // every step not yet in the file, in file order
    std::vector<std::unique_ptr<Job>> spare;
    std::size_t maxQueued = 4;
    bool writing = false; // one thread writes steps to the file at a time
    bool stop = false;
    int error = 0;           // errno of the first failure, or -1 for a deflate failure
    std::vector<std::thread> workers;

    // The writer's state: only the thread that holds `writing` touches it.
    std::vector<Entry> entries;
    std::uint64_t offset = 0;

    // The caller's state.
    std::unique_ptr<Job> current;
    Buffer tail; // the last 32 KiB of the member's previous chunk
    bool inEntry = false;
    bool chunkSent = false; // a chunk of the member went to the workers
    z_stream inlineStream{}; // deflates small members on the caller's thread
    bool inlineReady = false;

    ~Impl()
    {
        if (inlineReady)
            deflateEnd(&inlineStream);
    }

    Impl(int fd_, std::string name, int level_)
        : fd(fd_)
        , fileName(std::move(name))
        , level(level_)
    {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        if (t.tm_year >= 80) {
            dosTime = std::uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
            dosDate = std::uint16_t(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
        } else {
            dosDate = (1 << 5) | 1; // 1980-01-01
        }
    }

    [[noreturn]] void fail(int err) const
    {
        const std::string why = err > 0 ? std::strerror(err) : "the compressor failed";
        throw Error(fileName + ": cannot be written (" + why + ")");
    }

    std::unique_ptr<Job> takeJob(Job::Kind kind)
    {
        std::unique_ptr<Job> job;
        {
            std::lock_guard lock(mutex);
            if (!spare.empty()) {
                job = std::move(spare.back());
                spare.pop_back();
            }
        }
        if (!job)
            job = std::make_unique<Job>();
        job->kind = kind;
        job->in.size = 0;
        job->dict.size = 0;
        job->out.size = 0;
        job->final = false;
        job->failed = false;
        job->done = false;
        job->crc = 0;
        return job;
    }

    // Hands a step over; waits while too many are on their way. Throws a failure seen so far.
    // A chunk goes to the workers unless `ready` says it is deflated already.
    void submit(std::unique_ptr<Job> job, bool ready = false)
    {
        std::unique_lock lock(mutex);
        written.wait(lock, [&] { return queue.size() < maxQueued || error; });
        if (error)
            fail(error);
        Job* raw = job.get();
        raw->done = ready || raw->kind != Job::Kind::Deflate;
        queue.push_back(std::move(job));
        if (!raw->done) {
            todo.push_back(raw);
            work.notify_one();
        }
        drain(lock);
    }

    // Writes finished steps to the file in order, unless another thread is doing so.
    void drain(std::unique_lock<std::mutex>& lock)
    {
        if (writing)
            return;
        writing = true;
        while (!queue.empty() && queue.front()->done) {
            std::unique_ptr<Job> job = std::move(queue.front());
            queue.pop_front();
            const bool skip = error != 0;
            lock.unlock();
            const int err = skip ? 0 : emit(*job);
            lock.lock();
            if (err && !error)
                error = err;
            spare.push_back(std::move(job));
            written.notify_all();
        }
        writing = false;
        written.notify_all();
    }

    // Puts one step into the file; returns errno (or -1) on failure.
    int emit(Job& job)
    {
        switch (job.kind) {
        case Job::Kind::Begin: {
            Entry e;
            e.name = job.name;
            e.headerOffset = offset;
            e.zip64Local = job.zip64;
            const std::string header = localHeader(e);
            entries.push_back(std::move(e));
            return writeAll(header.data(), header.size());
        }
        case Job::Kind::Deflate: {
            if (job.failed)
                return -1;
            Entry& e = entries.back();
            e.crc = std::uint32_t(crc32_combine(e.crc, job.crc, z_off_t(job.in.size)));
            e.size += job.in.size;
            e.compressed += job.out.size;
            return writeAll(job.out.data.get(), job.out.size);
        }
        case Job::Kind::End:
            return patchHeader(entries.back());
        }
        return 0;
    }

    int writeAll(const char* p, std::size_t n)
    {
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (w == 0)
                return EIO;
            p += w;
            n -= std::size_t(w);
            offset += std::uint64_t(w);
        }
        return 0;
    }

    int pwriteAll(const std::string& bytes, std::uint64_t at)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(at + done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (w == 0)
                return EIO;
            done += std::size_t(w);
        }
        return 0;
    }

    std::string localHeader(const Entry& e) const
    {
        std::string h;
        put32(h, 0x04034b50);
        put16(h, e.zip64Local ? 45 : 20); // version needed
        put16(h, 0);                      // flags
        put16(h, 8);                      // deflate
        put16(h, dosTime);
        put16(h, dosDate);
        put32(h, 0); // crc, patched in at the end
        put32(h, e.zip64Local ? 0xFFFFFFFFu : 0);
        put32(h, e.zip64Local ? 0xFFFFFFFFu : 0);
        put16(h, std::uint32_t(e.name.size()));
        put16(h, e.zip64Local ? 20 : 0);
        h += e.name;
        if (e.zip64Local) {
            put16(h, 0x0001);
            put16(h, 16);
            put64(h, 0);
            put64(h, 0);
        }
        return h;
    }

    int patchHeader(const Entry& e)
    {
        std::string fields;
        put32(fields, e.crc);
        if (!e.zip64Local) {
            // The size bound said this could not happen; a wrong bound must not give a
            // corrupt file.
            if (e.size > 0xFFFFFFFFull || e.compressed > 0xFFFFFFFFull)
                return EFBIG;
            put32(fields, std::uint32_t(e.compressed));
            put32(fields, std::uint32_t(e.size));
            return pwriteAll(fields, e.headerOffset + 14);
        }
        if (const int err = pwriteAll(fields, e.headerOffset + 14))
            return err;
        std::string sizes;
        put64(sizes, e.size);
        put64(sizes, e.compressed);
        return pwriteAll(sizes, e.headerOffset + 30 + e.name.size() + 4);
    }

    std::string centralDirectory() const
    {
        std::string cd;
        for (const Entry& e : entries) {
            std::string extra;
            if (e.size >= 0xFFFFFFFFull)
                put64(extra, e.size);
            if (e.compressed >= 0xFFFFFFFFull)
                put64(extra, e.compressed);
            if (e.headerOffset >= 0xFFFFFFFFull)
                put64(extra, e.headerOffset);
            const bool zip64 = !extra.empty() || e.zip64Local;
            put32(cd, 0x02014b50);
            put16(cd, (3 << 8) | (zip64 ? 45 : 20)); // made by: Unix
            put16(cd, zip64 ? 45 : 20);
            put16(cd, 0);
            put16(cd, 8);
            put16(cd, dosTime);
            put16(cd, dosDate);
            put32(cd, e.crc);
            put32(cd, clamp32(e.compressed));
            put32(cd, clamp32(e.size));
            put16(cd, std::uint32_t(e.name.size()));
            put16(cd, extra.empty() ? 0 : std::uint32_t(extra.size() + 4));
            put16(cd, 0); // comment
            put16(cd, 0); // disk
            put16(cd, 0); // internal attributes
            put32(cd, 0100644u << 16); // a plain file, rw-r--r--
            put32(cd, clamp32(e.headerOffset));
            cd += e.name;
            if (!extra.empty()) {
                put16(cd, 0x0001);
                put16(cd, std::uint32_t(extra.size()));
                cd += extra;
            }
        }
        return cd;
    }

    std::string endRecords(std::uint64_t cdOffset, std::uint64_t cdSize) const
    {
        std::string end;
        const std::uint64_t count = entries.size();
        if (count >= 0xFFFF || cdOffset >= 0xFFFFFFFFull || cdSize >= 0xFFFFFFFFull) {
            const std::uint64_t zip64End = cdOffset + cdSize;
            put32(end, 0x06064b50);
            put64(end, 44);
            put16(end, (3 << 8) | 45);
            put16(end, 45);
            put32(end, 0);
            put32(end, 0);
            put64(end, count);
            put64(end, count);
            put64(end, cdSize);
            put64(end, cdOffset);
            put32(end, 0x07064b50); // locator
            put32(end, 0);
            put64(end, zip64End);
            put32(end, 1);
        }
        put32(end, 0x06054b50);
        put16(end, 0);
        put16(end, 0);
        put16(end, count >= 0xFFFF ? 0xFFFF : std::uint32_t(count));
        put16(end, count >= 0xFFFF ? 0xFFFF : std::uint32_t(count));
        put32(end, clamp32(cdSize));
        put32(end, clamp32(cdOffset));
        put16(end, 0);
        return end;
    }

    void workerLoop()
    {
        z_stream zs{};
        const bool ready = deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        std::unique_lock lock(mutex);
        while (true) {
            work.wait(lock, [&] { return stop || !todo.empty(); });
            if (stop)
                break;
            Job* job = todo.front();
            todo.pop_front();
            lock.unlock();
            job->failed = !ready || !compress(zs, *job);
            lock.lock();
            job->done = true;
            drain(lock);
        }
        lock.unlock();
        if (ready)
            deflateEnd(&zs);
    }

    static bool compress(z_stream& zs, Job& job)
    {
        job.crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(job.in.data.get()), uInt(job.in.size)));
        if (deflateReset(&zs) != Z_OK)
            return false;
        if (job.dict.size > 0
            && deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(job.dict.data.get()), uInt(job.dict.size)) != Z_OK)
            return false;
        job.out.reserve(deflateBound(&zs, uLong(job.in.size)) + 64);
        zs.next_in = reinterpret_cast<Bytef*>(job.in.data.get());
        zs.avail_in = uInt(job.in.size);
        zs.next_out = reinterpret_cast<Bytef*>(job.out.data.get());
        zs.avail_out = uInt(job.out.capacity);
        const int flush = job.final ? Z_FINISH : Z_SYNC_FLUSH;
        while (true) {
            const int rc = deflate(&zs, flush);
            const std::size_t produced = job.out.capacity - zs.avail_out;
            if (job.final ? rc == Z_STREAM_END : (rc == Z_OK && zs.avail_in == 0 && zs.avail_out > 0)) {
                job.out.size = produced;
                return true;
            }
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return false;
            // Out of room (the bound is generous, so hardly ever): grow and go on.
            Buffer bigger;
            bigger.reserve(job.out.capacity * 2);
            std::memcpy(bigger.data.get(), job.out.data.get(), produced);
            job.out = std::move(bigger);
            zs.next_out = reinterpret_cast<Bytef*>(job.out.data.get() + produced);
            zs.avail_out = uInt(job.out.capacity - produced);
        }
    }
};

ZipWriter::ZipWriter(int fd, std::string fileName, int level, unsigned threads)
    : m_impl(std::make_unique<Impl>(fd, std::move(fileName), level))
{
    threads = std::max(threads, 1u);
    m_impl->maxQueued = 2 * std::size_t(threads) + 2;
    for (unsigned i = 0; i < threads; ++i)
        m_impl->workers.emplace_back([impl = m_impl.get()] { impl->workerLoop(); });
}

ZipWriter::~ZipWriter()
{
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stop = true;
    }
    m_impl->work.notify_all();
    for (std::thread& t : m_impl->workers)
        t.join();
}

void ZipWriter::beginEntry(std::string name, std::uint64_t sizeBound)
{
    Impl& d = *m_impl;
    auto begin = d.takeJob(Job::Kind::Begin);
    begin->name = std::move(name);
    begin->zip64 = sizeBound > kClassicLimit;
    d.submit(std::move(begin));
    d.current = d.takeJob(Job::Kind::Deflate);
    d.current->in.reserve(kChunk + kSlack);
    d.tail.size = 0;
    d.inEntry = true;
    d.chunkSent = false;
    m_data = d.current->in.data.get();
    m_size = 0;
    m_capacity = d.current->in.capacity;
}

void ZipWriter::nextChunk(std::size_t need)
{
    Impl& d = *m_impl;
    if (m_size > 0) {
        Job& job = *d.current;
        job.in.size = m_size;
        job.dict.assign(d.tail.data.get(), d.tail.size);
        const std::size_t keep = std::min(m_size, kWindow);
        d.tail.assign(job.in.data.get() + m_size - keep, keep);
        d.submit(std::move(d.current));
        d.chunkSent = true;
        d.current = d.takeJob(Job::Kind::Deflate);
    }
    d.current->in.reserve(std::max(kChunk + kSlack, need));
    m_data = d.current->in.data.get();
    m_size = 0;
    m_capacity = d.current->in.capacity;
}

void ZipWriter::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_size == m_capacity)
            nextChunk(1);
        const std::size_t n = std::min(bytes.size(), m_capacity - m_size);
        std::memcpy(m_data + m_size, bytes.data(), n);
        m_size += n;
        bytes.remove_prefix(n);
    }
}

void ZipWriter::endEntry()
{
    Impl& d = *m_impl;
    Job& job = *d.current;
    job.in.size = m_size;
    job.dict.assign(d.tail.data.get(), d.tail.size);
    job.final = true;
    // A member of one small chunk (the package's little parts) costs less to deflate here than
    // to hand to a worker and wait for.
    bool ready = false;
    if (!d.chunkSent && m_size <= kInlineMember) {
        if (!d.inlineReady)
            d.inlineReady = deflateInit2(&d.inlineStream, d.level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        job.failed = !d.inlineReady || !Impl::compress(d.inlineStream, job);
        ready = true;
    }
    d.submit(std::move(d.current), ready);
    d.submit(d.takeJob(Job::Kind::End));
    d.inEntry = false;
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void ZipWriter::finish()
{
    Impl& d = *m_impl;
    std::unique_lock lock(d.mutex);
    d.drain(lock);
    d.written.wait(lock, [&] { return (d.queue.empty() && !d.writing) || d.error; });
    if (d.error)
        d.fail(d.error);
    // Every step is in the file and no worker writes any more: the entries are ours now.
    const std::uint64_t cdOffset = d.offset;
    const std::string cd = d.centralDirectory();
    const std::string end = d.endRecords(cdOffset, cd.size());
    if (const int err = d.writeAll(cd.data(), cd.size()))
        d.fail(err);
    if (const int err = d.writeAll(end.data(), end.size()))
        d.fail(err);
}

} // namespace ss::xlsxexport
