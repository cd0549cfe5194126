// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QIcon>

class QPainter;
class QRect;

// Where the control set's views take their item images from: an image index names an icon,
// an overlay index names a mark drawn over it (a shared-folder hand, a link arrow). The views
// draw an icon at the small (16) or normal (32) size; an overlay is an image of the icon's own
// size with transparent pixels where the icon shows through.
//
// Views never own a provider: the process-wide icon list of the shell layer implements this,
// lives as long as the program, and several views share it. Only the user-interface thread
// calls it.
class TQvImageProvider {
public:
    static constexpr int SmallSize = 16;
    static constexpr int NormalSize = 32;

    TQvImageProvider() = default;
    virtual ~TQvImageProvider();
    TQvImageProvider(const TQvImageProvider&) = delete;
    TQvImageProvider& operator=(const TQvImageProvider&) = delete;

    // The icon of an image index; a null icon for an index it does not know (negative ones
    // included), which the views draw as nothing.
    virtual QIcon image(int index) const = 0;
    // The overlay of an overlay index; a null icon for one it does not know.
    virtual QIcon overlay(int index) const = 0;

    // Draws image `index` into `rect` (its size picks the icon size), then overlay
    // `overlayIndex` over it, both at `opacity` (the ghosted look of cut items is 0.5).
    void draw(QPainter& painter, const QRect& rect, int index, int overlayIndex, qreal opacity = 1.0) const;
};
