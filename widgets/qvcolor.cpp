// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

namespace {

// All three components use this scale when read from RGB; lightness and saturation also use it
// when converted back.
constexpr double kScale = 240.0;
// The hue is read back over 239 steps, not 240: colours converted there and back keep the
// hues the rest of the control set was drawn with.
constexpr double kHueSteps = 239.0;

int clampChannel(double value)
{
    // Example: 0.5 gives 127.5, which rounds to 128.
    return std::clamp(static_cast<int>(std::lround(value * 255.0)), 0, 255);
}

double hueToChannel(double p, double q, double t)
{
    // Callers pass the hue ± 1/3 with the hue in 0..1, so one wrap brings t back into range.
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6.0 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

int globalDepthOverride = 0;

} // namespace

Hls rgbToHls(const QColor& color)
{
    const double r = color.red() / 255.0;
    const double g = color.green() / 255.0;
    const double b = color.blue() / 255.0;
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double l = (maxC + minC) / 2.0;
    Hls hls;
    // Example: pure red has maximum 1 and minimum 0, so l is 0.5 and lightness 120. s is 1, giving
    // saturation 240, and hue 0.
    hls.lightness = static_cast<int>(std::lround(l * kScale));
    // All channels equal: hue and saturation stay 0 and the division by d below is never reached.
    if (maxC == minC)
        return hls;
    const double d = maxC - minC;
    const double s = l <= 0.5 ? d / (maxC + minC) : d / (2.0 - maxC - minC);
    double h;
    if (maxC == r)
        h = (g - b) / d;
    else if (maxC == g)
        h = 2.0 + (b - r) / d;
    else
        h = 4.0 + (r - g) / d;
    h /= 6.0;
    if (h < 0.0)
        h += 1.0;
    // A hue just under the full circle that rounds to 240 wraps to 0.
    hls.hue = static_cast<int>(std::lround(h * kScale)) % 240;
    hls.saturation = static_cast<int>(std::lround(s * kScale));
    return hls;
}

QColor hlsToRgb(const Hls& hls)
{
    const double l = hls.lightness / kScale;
    const double s = hls.saturation / kScale;
    // A grey is just the lightness: 240 gives 1.0 and channels of 255.
    if (hls.saturation == 0) {
        const int v = clampChannel(l);
        return QColor(v, v, v);
    }
    const double h = hls.hue / kHueSteps;
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    return QColor(clampChannel(hueToChannel(p, q, h + 1.0 / 3.0)), clampChannel(hueToChannel(p, q, h)),
                  clampChannel(hueToChannel(p, q, h - 1.0 / 3.0)));
}

QColor darker(const QColor& color, int n)
{
    Hls hls = rgbToHls(color);
    // Example: lightness 120 darkened by 20 becomes 100 before converting back.
    hls.lightness = std::max(0, hls.lightness - n);
    return hlsToRgb(hls);
}

QColor lighter(const QColor& color, int n)
{
    Hls hls = rgbToHls(color);
    hls.lightness = std::min(255, hls.lightness + n);
    return hlsToRgb(hls);
}

QColor blend(const QColor& a, const QColor& b, int weight)
{
    // Example: weight 60 makes w about 0.235, so the result lies closer to b.
    const double w = std::clamp(weight, 0, 255) / 255.0;
    auto mix = [w](int x, int y) { return static_cast<int>(std::lround(x * w + y * (1.0 - w))); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

bool tooClose(const QColor& a, const QColor& b)
{
    const Hls ha = rgbToHls(a);
    const Hls hb = rgbToHls(b);
    // Hue is a circle: a red at 238 and one at 2 are neighbours.
    const int hueGap = std::abs(ha.hue - hb.hue);
    // Example: hues 238 and 2 give a gap of 236, read as 4 round the circle.
    return std::min(hueGap, 240 - hueGap) < 20 && std::abs(ha.lightness - hb.lightness) < 60;
}

QColor complement(const QColor& color, int lightness)
{
    const Hls hls = rgbToHls(color);
    // Saturation 240 is full saturation on the 0..240 scale.
    return hlsToRgb(Hls{(hls.hue + 120) % 240, lightness, 240});
}

QColor gradientRow(const QColor& top, const QColor& bottom, int row, int rows)
{
    // With one row or none there is nothing to interpolate, and rows - 1 would be a zero divisor.
    if (rows <= 1)
        return top;
    // Example: with 19 rows, row 9 gives t 0.5, the channel midpoint.
    const double t = std::clamp(row, 0, rows - 1) / double(rows - 1);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

bool hasGradients(const QWidget* widget)
{
    int depth = globalDepthOverride;
    if (depth == 0) {
        const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
        // Without any screen a depth of 32 is assumed, so gradients are drawn.
        depth = screen ? screen->depth() : 32;
    }
    return depth > 8;
}

int setColorDepthOverride(int bits)
{
    return std::exchange(globalDepthOverride, bits);
}

} // namespace qv
