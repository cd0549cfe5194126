// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/biff8/biff8stream.h"

#include "platform/utf8.h"
#include "spreadsheet/model/types.h"

namespace ss::biff8 {

// Every corrupt-record message has this one form, naming the file and the stream offset of the
// record at fault.
void throwCorrupt(const std::string& name, std::size_t offset)
{
    throw FileError(name + ": corrupt record at offset " + std::to_string(offset));
}

// A surrogate pair is joined into one code point: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10)
// + 0x200 = 0x1F600.
void appendUtf16(std::string& out, std::uint16_t unit, std::uint16_t& pendingHigh)
{
    if (pendingHigh) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            platform::appendUtf8(out, 0x10000 + ((std::uint32_t(pendingHigh) - 0xD800) << 10)
                                     + (unit - 0xDC00));
            pendingHigh = 0;
            return;
        }
        // The held high surrogate had no low partner, so it becomes U+FFFD, and the current unit
        // is then handled on its own below.
        platform::appendUtf8(out, 0xFFFD);
        pendingHigh = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
        pendingHigh = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        platform::appendUtf8(out, 0xFFFD);
    else
        platform::appendUtf8(out, unit);
}

// Called when a string ends so that a trailing high surrogate shows as U+FFFD instead of being
// dropped.
void flushUtf16(std::string& out, std::uint16_t& pendingHigh)
{
    if (pendingHigh) {
        platform::appendUtf8(out, 0xFFFD);
        pendingHigh = 0;
    }
}

// Each segment's offset skips the four-byte record header, so offset() reports positions of body
// bytes within the stream.
void ContinuedReader::load(const Record& rec, RecordStream& stream)
{
    m_segs.clear();
    m_seg = 0;
    m_pos = 0;
    m_recordOffset = rec.offset;
    m_segs.push_back({rec.data, rec.size, rec.offset + 4});
    // Bounded by the stream: every CONTINUE consumes at least its four header bytes.
    Record cont;
    // peekId() only looks ahead, so the first record that is not a CONTINUE stays unread for the
    // caller; next() can still throw if a CONTINUE claims more bytes than remain.
    while (stream.peekId() == kContinue && stream.next(cont))
        m_segs.push_back({cont.data, cont.size, cont.offset + 4});
}

void ContinuedReader::corrupt() const
{
    throwCorrupt(m_name, m_recordOffset);
}

// Past the last segment, the offset is the byte just after that segment's body.
std::size_t ContinuedReader::offset() const
{
    if (m_seg >= m_segs.size())
        return m_segs.empty() ? m_recordOffset : m_segs.back().offset + m_segs.back().size;
    return m_segs[m_seg].offset + m_pos;
}

void ContinuedReader::nextSegment()
{
    if (m_seg + 1 >= m_segs.size())
        corrupt();
    ++m_seg;
    m_pos = 0;
}

// Steps over used-up segments, including empty CONTINUE bodies, but stays on the last one with
// m_pos at its size, so offset() still points just past the data.
bool ContinuedReader::atEnd()
{
    while (m_seg < m_segs.size() && m_pos >= m_segs[m_seg].size) {
        if (m_seg + 1 >= m_segs.size())
            return true;
        ++m_seg;
        m_pos = 0;
    }
    return m_seg >= m_segs.size();
}

std::uint8_t ContinuedReader::u8()
{
    if (atEnd())
        corrupt();
    return m_segs[m_seg].data[m_pos++];
}

// A value split by a segment end is put together byte by byte, so plain reads cross CONTINUE
// boundaries without an option byte.
std::uint16_t ContinuedReader::u16()
{
    if (m_seg < m_segs.size() && m_segs[m_seg].size - m_pos >= 2) {
        const std::uint16_t v = le16(m_segs[m_seg].data + m_pos);
        m_pos += 2;
        return v;
    }
    const std::uint16_t lo = u8();
    return std::uint16_t(lo | (u8() << 8));
}

std::uint32_t ContinuedReader::u32()
{
    const std::uint32_t lo = u16();
    return lo | (std::uint32_t(u16()) << 16);
}

// Crosses as many segments as needed; throws when fewer than `n` bytes remain in the whole record.
void ContinuedReader::skip(std::size_t n)
{
    while (n > 0) {
        if (atEnd())
            corrupt();
        const std::size_t step = std::min(n, m_segs[m_seg].size - m_pos);
        m_pos += step;
        n -= step;
    }
}

// `pendingHigh` lives across segments, so a surrogate pair split by a CONTINUE is still joined.
void ContinuedReader::readChars(std::string& out, std::uint32_t count, bool highByte)
{
    std::uint16_t pendingHigh = 0;
    while (count > 0) {
        if (m_seg >= m_segs.size())
            corrupt();
        const Segment& s = m_segs[m_seg];
        // In UTF-16 mode `avail` counts whole characters: with 7 bytes left, 3 characters are
        // read, and the single byte left over throws below.
        std::size_t avail = s.size - m_pos;
        if (highByte)
            avail /= 2;
        if (avail == 0) {
            // An odd byte left over in UTF-16 data means the split fell inside a character.
            if (m_pos != s.size)
                corrupt();
            nextSegment();
            // The option byte at the start of the continuing segment decides, through bit 0,
            // whether the rest is 8-bit or UTF-16.
            highByte = (u8() & 0x01) != 0;
            continue;
        }
        const std::size_t n = std::min<std::size_t>(avail, count);
        const std::uint8_t* p = s.data + m_pos;
        if (highByte) {
            for (std::size_t i = 0; i < n; ++i)
                appendUtf16(out, le16(p + 2 * i), pendingHigh);
            m_pos += 2 * n;
        } else {
            // 8-bit characters are the low bytes of UTF-16 code units (Latin-1).
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t b = p[i];
                if (b < 0x80) {
                    out += char(b);
                } else {
                    // A byte from 0x80 up takes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
                    out += char(0xC0 | (b >> 6));
                    out += char(0x80 | (b & 0x3F));
                }
            }
            m_pos += n;
        }
        count -= std::uint32_t(n);
    }
    flushUtf16(out, pendingHigh);
}

void ContinuedReader::readRichString(std::string& out)
{
    // A string that starts at a segment end starts its header in the next segment, with no
    // option byte of its own there.
    if (atEnd())
        corrupt();
    // The header fields are plain reads, so they may straddle a segment end.
    const std::uint16_t count = u16();
    const std::uint8_t flags = u8();
    const std::uint32_t runs = (flags & 0x08) ? u16() : 0;
    const std::uint32_t phonetic = (flags & 0x04) ? u32() : 0;
    readChars(out, count, (flags & 0x01) != 0);
    // Each formatting run takes four bytes; the phonetic block is skipped by its stated size.
    skip(std::size_t(runs) * 4 + phonetic);
}

void ContinuedReader::readShortString(std::string& out)
{
    // No run count or phonetic data follows here, unlike readRichString.
    const std::uint8_t count = u8();
    const std::uint8_t flags = u8();
    readChars(out, count, (flags & 0x01) != 0);
}

} // namespace ss::biff8
