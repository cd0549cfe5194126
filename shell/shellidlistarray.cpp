// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/shellidlistarray.h"

using namespace platform;

namespace {

// Writes the value little-endian, lowest byte first: 0x01020304 appends 04 03 02 01.
void putU32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// Reads four bytes little-endian from `at`; callers must keep at + 3 inside the data.
std::uint32_t getU32(const QByteArray& d, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(uchar(d[at + i])) << (8 * i);
    return v;
}

// Length of a whole id list at `at` (terminator included), or 0 when it runs past the end.
std::size_t listLength(const QByteArray& d, std::size_t at)
{
    // Each item starts with its own two-byte little-endian size, which counts those two bytes, and
    // a size of 0 is the terminator. So the bytes 05 00 x x x 00 00 give 7.
    const auto size = std::size_t(d.size());
    std::size_t p = at;
    while (p + 2 <= size) {
        const std::size_t n = uchar(d[qsizetype(p)]) | (uchar(d[qsizetype(p + 1)]) << 8);
        if (n == 0)
            return p + 2 - at;
        // A size of 1 would never move past its own size field, so it marks the list as damaged.
        if (n < 2)
            return 0;
        p += n;
    }
    return 0;
}

} // namespace

QByteArray EncodeIdListArray(const ItemIdList* parent, const std::vector<const ItemIdList*>& items)
{
    QByteArray out;
    const auto count = std::uint32_t(items.size());
    putU32(out, count);
    // The lists start after the count and the count + 1 offsets: with two items, that is 4 + 12 =
    // 16.
    std::uint32_t offset = 4 + 4 * (count + 1);
    std::vector<const ItemIdList*> all{parent};
    all.insert(all.end(), items.begin(), items.end());
    for (const ItemIdList* l : all) {
        putU32(out, offset);
        // A null list is written below as a bare terminator, so it takes 2 bytes here too.
        offset += std::uint32_t(shell::IdListSize(l) ? shell::IdListSize(l) : 2);
    }
    for (const ItemIdList* l : all) {
        const int n = shell::IdListSize(l);
        if (n)
            out.append(reinterpret_cast<const char*>(idListBytes(l)), n);
        else
            out.append("\0\0", 2);
    }
    return out;
}

bool DecodeIdListArray(const QByteArray& data, DecodedIdListArray& result)
{
    // The result is cleared first, so a failure never leaves part of a record behind.
    result = DecodedIdListArray();
    if (data.size() < 8)
        return false;
    const std::uint32_t count = getU32(data, 0);
    // The offset table must fit inside the data: 8 bytes allow at most (8 - 4) / 4 - 1 = 0 items.
    // The size check above keeps this from underflowing.
    if (count > (std::uint32_t(data.size()) - 4) / 4 - 1)
        return false;
    for (std::uint32_t i = 0; i <= count; ++i) {
        const std::uint32_t offset = getU32(data, 4 + 4 * qsizetype(i));
        const std::size_t length = offset < std::uint32_t(data.size()) ? listLength(data, offset) : 0;
        if (length < 2) {
            result = DecodedIdListArray();
            return false;
        }
        // The terminator is dropped, so makeIdListFromBytes gets only the items' bytes.
        IdListPtr list = makeIdListFromBytes(reinterpret_cast<const std::uint8_t*>(data.constData()) + offset, length - 2);
        if (i == 0)
            result.parent = std::move(list);
        else
            result.items.push_back(std::move(list));
    }
    return true;
}
