// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>

class QWidget;

// Colour arithmetic of the control set. All functions are pure and work on opaque RGB colours
// with channels 0 to 255; alpha is ignored and the results are opaque.
//
// Hue, lightness and saturation are on a scale from 0 to 240, rounded to whole numbers. A grey
// (all channels equal) has hue 0 and saturation 0. Converting back reads the hue as h/239 of the
// full circle, the saturation as s/240 and the lightness as l/240; a lightness above 240 is
// allowed and gives channels above 255, which are clamped, so very light colours turn white.
namespace qv {

struct Hls {
    int hue = 0;
    int lightness = 0;
    int saturation = 0;
    friend bool operator==(const Hls&, const Hls&) = default;
};

Hls rgbToHls(const QColor& color);
QColor hlsToRgb(const Hls& hls);

// Lightness lowered by n (not below 0), then converted back.
QColor darker(const QColor& color, int n);
// Lightness raised by n (up to 255, beyond the 240 of the scale), then converted back.
QColor lighter(const QColor& color, int n);
// Each channel a * w/255 + b * (1 - w/255), rounded; weight is clamped to 0..255.
QColor blend(const QColor& a, const QColor& b, int weight);
// Hues closer than 20 (measured round the hue circle) and lightnesses closer than 60.
bool tooClose(const QColor& a, const QColor& b);
// The opposite hue at full saturation and the given lightness.
QColor complement(const QColor& color, int lightness);

// One colour per row of a vertical gradient of `rows` rows: row 0 is `top`, the last row is
// `bottom`, the rows between change linearly (channels rounded).
QColor gradientRow(const QColor& top, const QColor& bottom, int row, int rows);

// Whether the display shows more than 256 colours, so that gradients may be drawn. Reads the
// colour depth of the widget's screen (the primary screen without a widget) unless a test has
// set an override.
bool hasGradients(const QWidget* widget);
// Test seam: a colour depth in bits that replaces the screen's; 0 removes the override.
// Returns the override it replaces.
int setColorDepthOverride(int bits);

} // namespace qv
