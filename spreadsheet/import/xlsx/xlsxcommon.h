// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small parsing helpers shared by the parts of the xlsx reader. None of them allocates.
namespace ss::xlsx {

// "B12" → {row 11, col 1}. Letters in either case, then a row number; nothing else. Refuses
// references outside the sheet (nullopt), so a caller can name the fault.
std::optional<CellRef> parseCellRef(std::string_view s);
// Column letters alone ("AB" → 27), nullopt past XFD or when empty.
std::optional<ColIndex> parseColumn(std::string_view s);
// "A1:H2" or a single "A1"; normalised so that first <= last.
std::optional<Range> parseRange(std::string_view s);

// A decimal number as xlsx writes it ("5680.5", "1E-3", " 12 "); nullopt when it is not one.
std::optional<double> parseDouble(std::string_view s);
// A non-negative integer; nullopt when it is not one or exceeds `max`.
std::optional<std::uint64_t> parseUInt(std::string_view s, std::uint64_t max = UINT32_MAX);
// An xsd:boolean: "1"/"true" and "0"/"false".
bool parseBool(std::string_view s, bool fallback = false);

// An ISO 8601 date or date-time ("2026-12-10", "2026-12-10T08:30:00Z", "T08:30:00" is not
// accepted) as a serial date number of the given date system; nullopt when malformed.
std::optional<double> isoToSerial(std::string_view s, bool date1904);

// Replaces the format's escapes of characters XML cannot hold in cell text, _xHHHH_ (a UTF-16
// unit in hex: "_x000D_" is a carriage return, "_x005F_" a literal underscore), by the
// characters, in UTF-8; a surrogate pair given as two escapes is one character, a lone
// surrogate becomes U+FFFD. Text without "_x" is left as it is.
void decodeEscapes(std::string& text);

// One relationship of a package part.
struct Relationship {
    std::string id;
    std::string type;   // full type URI
    std::string target; // resolved to a package member name (no leading "/")
    bool external = false;
};

// Whether the relationship type URI ends in "/<kind>" (transitional and strict URIs alike).
bool relTypeIs(std::string_view type, std::string_view kind);

// The member name of `target` as seen from the part `source` ("xl/workbook.xml" +
// "worksheets/sheet1.xml" → "xl/worksheets/sheet1.xml"; "/xl/x.xml" → "xl/x.xml"; ".." steps up).
std::string resolveTarget(std::string_view source, std::string_view target);
// The relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string relsPartOf(std::string_view part);

} // namespace ss::xlsx
