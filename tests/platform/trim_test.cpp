// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/text.h"
#include "platform/trim.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, ControlsAndBlanksOrBlanksOnly)
{
    const struct {
        std::string_view in;
        std::string_view controls; // platform::trim
        std::string_view blanks;   // platform::trimBlanks
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {" \t2 \t", "2", "2"},
        {"\r\n A1 \x01", "A1", "\r\n A1 \x01"},
        {"\x1f" "工资\x20", "工资", "\x1f" "工资"},
        {"a b", "a b", "a b"},
        {"\x7f", "\x7f", "\x7f"}, // DEL is above 32
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::trim(c.in), c.controls) << c.in;
        EXPECT_EQ(platform::trimBlanks(c.in), c.blanks) << c.in;
    }
    // The forms' QString trim follows the same rule, character by character.
    EXPECT_EQ(platform::trimControls(QStringLiteral("\u3000\t 工资 表\n\u0001")), QStringLiteral("\u3000\t 工资 表"));
    EXPECT_EQ(platform::trimControls(QStringLiteral(" \t")), QString());
}

} // namespace
