// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The record layer of a BIFF8 workbook stream: records walked in place over the stream's bytes,
// and a reader for a record body that continues in CONTINUE records (shared strings, long
// texts). Nothing here allocates per record; every length is checked against the stream before
// it is used, and a fault throws ss::FileError "<name>: corrupt record at offset N".
namespace ss::biff8 {

enum RecordId : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kFont = 0x0031,
    kWindow1 = 0x003D,
    kContinue = 0x003C,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kBoundSheet = 0x0085,
    kPalette = 0x0092,
    kStandardWidth = 0x0099,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kMergedCells = 0x00E5,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRow = 0x0208,
    kArray = 0x0221,
    kDefaultRowHeight = 0x0225,
    kTable = 0x0236,
    kWindow2 = 0x023E,
    kRk = 0x027E,
    kFormat = 0x041E,
    kShrFmla = 0x04BC,
    kBof = 0x0809,
    // BOF records of BIFF2, BIFF3 and BIFF4, which share nothing else with BIFF8.
    kBofBiff2 = 0x0009,
    kBofBiff3 = 0x0209,
    kBofBiff4 = 0x0409,
};

inline std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
         | (std::uint32_t(p[3]) << 24);
}
inline double leDouble(const std::uint8_t* p)
{
    const std::uint64_t bits = std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Throws FileError "<name>: corrupt record at offset N".
[[noreturn]] void throwCorrupt(const std::string& name, std::size_t offset);

// Appends one UTF-16 code unit to UTF-8 text. `pendingHigh` carries a high surrogate to the
// next unit; an unpaired surrogate becomes U+FFFD.
void appendUtf16(std::string& out, std::uint16_t unit, std::uint16_t& pendingHigh);
void flushUtf16(std::string& out, std::uint16_t& pendingHigh);

struct Record {
    std::uint16_t id = 0;
    std::uint16_t size = 0;
    std::size_t offset = 0; // of the record header within the stream
    const std::uint8_t* data = nullptr;
};

// Walks the records of one stream. The stream's bytes stay owned by the caller.
class RecordStream {
public:
    RecordStream(const std::uint8_t* data, std::size_t size, const std::string& name)
        : m_data(data), m_size(size), m_name(name)
    {
    }

    const std::string& name() const { return m_name; }
    std::size_t size() const { return m_size; }
    std::size_t position() const { return m_pos; }
    void seek(std::size_t offset) { m_pos = offset; }

    // The next record; false when fewer than four bytes remain (the zero padding after the
    // last record that writers add). A record that claims more bytes than remain throws.
    bool next(Record& rec)
    {
        if (m_size - m_pos < 4)
            return false;
        const std::uint8_t* p = m_data + m_pos;
        rec.id = le16(p);
        rec.size = le16(p + 2);
        rec.offset = m_pos;
        if (rec.size > m_size - m_pos - 4)
            throwCorrupt(m_name, m_pos);
        rec.data = p + 4;
        m_pos += 4 + std::size_t(rec.size);
        return true;
    }

    // The id of the record after the current position, or 0xFFFF at the end.
    std::uint16_t peekId() const
    {
        return m_size - m_pos < 4 ? std::uint16_t(0xFFFF) : le16(m_data + m_pos);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    const std::string& m_name;
};

// A record body followed by its CONTINUE records, read as one sequence of segments. Plain
// reads cross a segment end silently (as formatting runs and phonetic data do); character
// data that crosses one finds a fresh option byte at the start of the next segment, which
// says whether the rest is 8-bit or UTF-16.
class ContinuedReader {
public:
    explicit ContinuedReader(const std::string& name) : m_name(name) {}

    // Starts over with `rec` and the CONTINUE records that follow it in `stream`.
    void load(const Record& rec, RecordStream& stream);

    bool atEnd();
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::size_t n);

    // An XLUnicodeString as a shared-string entry (count, flags, optional run count and
    // phonetic size, characters, runs, phonetic data) appended to `out` as UTF-8.
    void readRichString(std::string& out);
    // The same with an 8-bit character count (sheet names, font names).
    void readShortString(std::string& out);
    // `count` characters starting in 8-bit or UTF-16 form, appended as UTF-8.
    void readChars(std::string& out, std::uint32_t count, bool highByte);

    // Stream offset of the current read position, for messages.
    std::size_t offset() const;

private:
    struct Segment {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t offset; // stream offset of the segment's first byte
    };
    // Moves to the next segment; throws when there is none.
    void nextSegment();
    [[noreturn]] void corrupt() const;

    const std::string& m_name;
    std::vector<Segment> m_segs;
    std::size_t m_seg = 0;
    std::size_t m_pos = 0;
    std::size_t m_recordOffset = 0;
};

} // namespace ss::biff8
