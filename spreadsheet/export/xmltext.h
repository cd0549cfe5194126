// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the .xlsx writer puts the model's text and numbers into XML. Pure functions over UTF-8
// text: bytes that are not UTF-8 become U+FFFD (one per byte), never passed on, so the file is
// always well-formed XML whatever the model holds. Safe from any thread.
namespace ss::xlsxexport {

// The length of a text as the format counts it (UTF-16 units: a character beyond U+FFFF
// counts two), after the replacement of bytes that are not UTF-8.
std::size_t utf16Length(std::string_view utf8);

// The text with every byte that is not part of a well-formed UTF-8 character replaced by
// U+FFFD.
std::string validUtf8(std::string_view utf8);

// Appends a cell's text as the content of a <t> element: & < > " as entities; tab and line
// feed as they are; every other control character, the carriage return (which XML would read
// as a line feed) and U+FFFE/U+FFFF as the format's _xHHHH_ escape; an underscore that starts
// something that reads as such an escape as _x005F_, so the text reads back as written.
void appendCellText(std::string& out, std::string_view utf8);

// Appends text as an attribute value in double quotes: & < > " as entities, tab, line feed and
// carriage return as character references (so that XML does not fold them into spaces); other
// characters XML cannot hold become U+FFFD.
void appendAttribute(std::string& out, std::string_view utf8);

// Whether a text begins or ends with white space, which a <t> element keeps only when it says
// xml:space="preserve".
bool hasEdgeSpace(std::string_view text);

// The shortest decimal text that reads back as the same double (std::to_chars): 0.1 + 0.2
// gives "0.30000000000000004", 1e21 "1e+21", the largest double "1.7976931348623157e+308",
// -0 "-0.0".
// Writes at most kMaxNumberText bytes at `out` and returns the end. `value` must be finite.
inline constexpr std::size_t kMaxNumberText = 32;
char* writeNumber(char* out, double value);

} // namespace ss::xlsxexport
