// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/style.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sheetwindow {

// A cell value as the sheet shows it: the text, and the colour a [Red]-style section asks for.
struct FormattedText {
    std::string text;
    std::optional<ss::Color> color;
};

// Applies a number format code (as held in CellStyle::numberFormat) to a number, the way a
// spreadsheet shows it: General, digit placeholders (0 # ?), grouping and scaling commas,
// percent, scientific notation, up to four sections with colours and simple conditions,
// quoted and escaped literals, and dates and times (y m d h s, AM/PM, elapsed [h], Chinese
// weekdays aaa/aaaa) from serial day numbers of the 1900 or 1904 date system. A code it cannot
// read shows the number as General rather than failing. Pure; no locale is consulted.
FormattedText formatNumber(double value, std::string_view code, bool date1904 = false);

// A text cell through the format's text section ("@" stands for the text); without a text
// section the text shows as it is.
FormattedText formatText(std::string_view text, std::string_view code);

// A format code read once, for formatting many values the same way as the functions above.
// Cheap to copy (the parsed code is shared and never changes).
class NumberFormat {
public:
    explicit NumberFormat(std::string_view code);
    FormattedText format(double value, bool date1904 = false) const;
    FormattedText formatText(std::string_view text) const;

private:
    struct Parsed;
    std::shared_ptr<const Parsed> m_parsed;
};

// The General format alone: at most 11 characters, switching to scientific notation for very
// large or small magnitudes, as a column of standard width shows numbers.
std::string formatGeneral(double value);

} // namespace sheetwindow
