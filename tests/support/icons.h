// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

// Icons of plain colours for tests that read pixels back from item views.
namespace qvtest {

// Filled with one colour at both view sizes (16 and 32).
inline QIcon solidIcon(const QColor& color)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(color);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// An overlay that covers only the bottom-left quarter of the icon with `color`.
inline QIcon cornerOverlay(const QColor& color)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(0, size / 2, size / 2, size / 2, color);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace qvtest
