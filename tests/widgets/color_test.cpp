// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"

#include "tests/support/servicescope.h"
#include "tests/support/widgettest.h"

#include <gtest/gtest.h>

using qvtest::hex;

namespace {

// Expected values worked out from the formulas: HLS on a 0..240 scale, rounded; back
// conversion with the hue over 239.
TEST(QvColor, HlsOfKnownColours)
{
    struct Case {
        QColor color;
        qv::Hls hls;
    };
    const Case cases[] = {
        {QColor(244, 244, 240), {40, 228, 37}}, // the forms' button face
        {QColor(0, 60, 116), {139, 55, 240}},   // the forms' frame colour
        {QColor(240, 155, 20), {25, 122, 211}}, // hot-track orange
        {QColor(128, 128, 128), {0, 120, 0}},   // grey: no hue, no saturation
        {QColor(255, 0, 0), {0, 120, 240}},
        {QColor(0, 0, 255), {160, 120, 240}},
        {QColor(255, 0, 8), {239, 120, 240}},
    };
    for (const Case& c : cases) {
        const qv::Hls got = qv::rgbToHls(c.color);
        EXPECT_EQ(got.hue, c.hls.hue) << hex(c.color);
        EXPECT_EQ(got.lightness, c.hls.lightness) << hex(c.color);
        EXPECT_EQ(got.saturation, c.hls.saturation) << hex(c.color);
    }
}

TEST(QvColor, HueIsReadBackOver239Steps)
{
    // A third of 239 steps is a little past pure green, so some blue shows.
    EXPECT_EQ(hex(qv::hlsToRgb({80, 120, 240})), hex(QColor(0, 255, 2)));
    EXPECT_EQ(hex(qv::hlsToRgb({239, 120, 240})), hex(QColor(255, 0, 0)));
    EXPECT_EQ(hex(qv::hlsToRgb({0, 120, 0})), hex(QColor(128, 128, 128)));
}

TEST(QvColor, DarkerAndLighter)
{
    struct Case {
        QColor color;
        int amount; // negative: darker
        QColor expected;
    };
    const QColor face(244, 244, 240);
    const Case cases[] = {
        {face, -10, QColor(235, 235, 228)}, // pressed face
        {face, -20, QColor(226, 226, 216)}, // row above the last
        {face, -30, QColor(217, 217, 203)}, // last row
        {face, -80, QColor(172, 172, 142)}, // disabled frame
        {QColor(0, 60, 116), -30, QColor(0, 27, 53)},
        {QColor(240, 155, 20), -30, QColor(184, 120, 12)},
        {QColor(0, 120, 215), -30, QColor(0, 81, 151)},
        {QColor(128, 128, 128), -20, QColor(106, 106, 106)},
        {QColor(10, 10, 10), -30, QColor(0, 0, 0)},         // lightness stops at 0
        {face, 30, QColor(255, 255, 255)},                  // past 240: clamps to white
        {QColor(0, 60, 116), 20, QColor(0, 81, 159)},
        {QColor(128, 128, 128), 40, QColor(170, 170, 170)},
        {QColor(212, 208, 200), 20, QColor(231, 229, 224)},
        {QColor(160, 160, 160), 30, QColor(192, 192, 192)},
        {QColor(240, 155, 20), 100, QColor(253, 240, 219)},
    };
    for (const Case& c : cases) {
        const QColor got = c.amount < 0 ? qv::darker(c.color, -c.amount) : qv::lighter(c.color, c.amount);
        EXPECT_EQ(hex(got), hex(c.expected)) << hex(c.color) << " by " << c.amount;
    }
}

TEST(QvColor, Blend)
{
    EXPECT_EQ(hex(qv::blend(Qt::white, QColor(240, 155, 20), 190)), hex(QColor(251, 230, 195)));
    EXPECT_EQ(hex(qv::blend(QColor(0, 120, 215), Qt::white, 60)), hex(QColor(195, 223, 246)));
    EXPECT_EQ(hex(qv::blend(QColor(0, 120, 215), Qt::white, 160)), hex(QColor(95, 170, 230)));
    EXPECT_EQ(hex(qv::blend(Qt::black, Qt::white, 128)), hex(QColor(127, 127, 127)));
    EXPECT_EQ(hex(qv::blend(Qt::black, Qt::white, 255)), hex(QColor(0, 0, 0)));
    EXPECT_EQ(hex(qv::blend(Qt::black, Qt::white, 0)), hex(QColor(255, 255, 255)));
}

TEST(QvColor, TooClose)
{
    struct Case {
        QColor a, b;
        bool close;
    };
    const Case cases[] = {
        {QColor(0, 120, 215), QColor(240, 240, 240), false},  // blue highlight on a grey face
        {QColor(200, 200, 200), QColor(190, 190, 190), true}, // two light greys
        {QColor(200, 200, 200), QColor(90, 90, 90), false},   // same hue, far apart in lightness
        {QColor(255, 0, 8), QColor(255, 8, 0), true},         // hues 239 and 1 sit side by side
        {QColor(255, 0, 0), QColor(255, 255, 0), false},      // red and yellow
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::tooClose(c.a, c.b), c.close) << hex(c.a) << " " << hex(c.b);
}

TEST(QvColor, ComplementOfHotTrackColour)
{
    const QColor top = qv::complement(QColor(240, 155, 20), 180);
    EXPECT_EQ(hex(top), hex(QColor(128, 173, 255)));
    EXPECT_EQ(hex(qv::darker(top, 30)), hex(QColor(64, 128, 255)));
}

TEST(QvColor, GradientRows)
{
    const QColor top(0, 0, 0);
    const QColor bottom(200, 100, 10);
    EXPECT_EQ(hex(qv::gradientRow(top, bottom, 0, 5)), hex(top));
    EXPECT_EQ(hex(qv::gradientRow(top, bottom, 4, 5)), hex(bottom));
    EXPECT_EQ(hex(qv::gradientRow(top, bottom, 2, 5)), hex(QColor(100, 50, 5)));
    EXPECT_EQ(hex(qv::gradientRow(top, bottom, 0, 1)), hex(top));
}

TEST(QvColor, ColourDepthSeam)
{
    const ServiceScope low{qv::setColorDepthOverride, 8};
    EXPECT_FALSE(qv::hasGradients(nullptr));
    {
        const ServiceScope high{qv::setColorDepthOverride, 16};
        EXPECT_TRUE(qv::hasGradients(nullptr));
    }
    EXPECT_FALSE(qv::hasGradients(nullptr)) << "the inner scope put the outer override back";
}

} // namespace
