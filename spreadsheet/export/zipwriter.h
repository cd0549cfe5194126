// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ss::xlsxexport {

// A zip file written front to back into an open, seekable file, its members deflated while
// they are being made. The caller fills a member's bytes in chunks of about a megabyte; each
// full chunk goes to worker threads that deflate it (primed with the 32 KiB before it, so the
// parallel cut costs almost nothing in size) while the caller goes on making the next; the
// compressed chunks go into the file in order, as one deflate stream per member. Memory stays
// at a few chunks per thread, whatever the size of a member.
//
// Call order: beginEntry, then reserve/commit or write as often as needed, endEntry; again for
// each member; finish once. The calls come from one thread. A member that may pass 4 GiB (its
// size bound says so) gets Zip64 sizes; offsets and counts past the classic limits get the
// Zip64 end records. Local headers carry their sizes (patched in once a member is complete), so
// no data descriptors are needed.
//
// Any failure to write (a full disk, a quota, an I/O error) is an ss::Error of one line,
// "<fileName>: cannot be written (<cause>)", thrown from the next call; the file is then
// incomplete and the caller removes it. The file descriptor is not closed here.
class ZipWriter {
public:
    // `level` is zlib's deflate level, 0 (stored in deflate blocks) to 9; `threads` the number
    // of deflate workers (at least one is started).
    ZipWriter(int fd, std::string fileName, int level, unsigned threads);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a member. `sizeBound` is the most bytes it can hold before compression.
    void beginEntry(std::string name, std::uint64_t sizeBound);

    // Room for `n` (at most a few kilobytes) more bytes of the member: write them at the
    // pointer, then pass the end of what was written to commit. Valid until the next call.
    char* reserve(std::size_t n)
    {
        if (m_capacity - m_size < n)
            nextChunk(n);
        return m_data + m_size;
    }
    void commit(const char* end) { m_size = std::size_t(end - m_data); }

    // Appends bytes of any length to the member.
    void write(std::string_view bytes);

    void endEntry();

    // Writes the central directory once every member is in the file.
    void finish();

private:
    void nextChunk(std::size_t need);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace ss::xlsxexport
