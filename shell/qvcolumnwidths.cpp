// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvcolumnwidths.h"

// The function-local static is built on the first call and shared by every list afterwards.
TQvColumnWidths& TQvColumnWidths::instance()
{
    static TQvColumnWidths record;
    return record;
}

QByteArray TQvColumnWidths::toBytes() const
{
    QByteArray out;
    // The low byte goes first: 300 is written as 2C 01 00 00.
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    put(std::uint32_t(widths.size()));
    for (int w : widths)
        put(std::uint32_t(w));
    return out;
}

void TQvColumnWidths::fromBytes(const QByteArray& bytes)
{
    widths.clear();
    auto get = [&](qsizetype at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(uchar(bytes[at + i])) << (8 * i);
        return v;
    };
    // Fewer than 4 bytes cannot hold a count, so the record stays empty.
    if (bytes.size() < 4)
        return;
    const std::uint32_t count = get(0);
    // The count must fit in the bytes after it: 12 bytes hold at most 2 widths, so a count of 3 is
    // refused. get() therefore never reads past the end.
    if (count > std::uint32_t((bytes.size() - 4) / 4))
        return;
    for (std::uint32_t i = 0; i < count; ++i)
        widths << int(get(4 + 4 * qsizetype(i)));
}
