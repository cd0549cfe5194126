// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QByteArray>
#include <QList>

// The column widths the file lists share in the process: the widths last shown for a
// file-system folder, and the file manager's default-width bytes (at most 22) that were read
// last. One record for the process, made on first use. Its byte form is a 32-bit little-endian
// column count followed by one 32-bit width per column.
// Thread: the user-interface thread.
class TQvColumnWidths {
public:
    static TQvColumnWidths& instance();

    QList<int> widths;
    QByteArray defaultWidthBytes;

    bool isEmpty() const { return widths.isEmpty(); }
    QByteArray toBytes() const;
    // Damaged bytes (a count the bytes cannot hold) read as an empty record.
    void fromBytes(const QByteArray& bytes);
};

// The mouse-hover time and rectangle the tree uses while dragging: the toolkit gives no such
// setting, so the defaults stand (400 ms, 2 by 2 pixels).
struct ShellHoverMetrics {
    int timeMs = 400;
    int width = 2;
    int height = 2;
};
