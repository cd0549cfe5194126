// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvimageprovider.h"

#include <QPainter>

TQvImageProvider::~TQvImageProvider() = default;

void TQvImageProvider::draw(QPainter& painter, const QRect& rect, int index, int overlayIndex, qreal opacity) const
{
    const QIcon icon = image(index);
    // A negative overlay index asks the provider nothing and means no mark.
    const QIcon mark = overlayIndex >= 0 ? overlay(overlayIndex) : QIcon();
    if (icon.isNull() && mark.isNull())
        return;
    const qreal old = painter.opacity();
    // The opacity is multiplied, not replaced: a painter already at 0.8 drawing with 0.5 draws at
    // 0.4. The old value is restored at the end.
    painter.setOpacity(old * opacity);
    if (!icon.isNull())
        icon.paint(&painter, rect);
    if (!mark.isNull())
        mark.paint(&painter, rect);
    painter.setOpacity(old);
}
