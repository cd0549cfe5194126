// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "Option/headersettings.h"
#include "payslip/runerror.h"
#include "spreadsheet/automation/excel.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// The payslip run: the strips algorithm over the spreadsheet automation interface, shared by
// the main window's output button and the command-line tool.
namespace payslip {

// Whole-number conversion of a row setting: optional sign and decimal digits, within 32 bits;
// anything else (an empty text included) throws RunError naming the setting.
std::int32_t toRowNumber(const std::string& text, option::HeaderField field);

// The numbers the run works with once the settings are read and checked.
struct StripLayout {
    std::int32_t startRow = 1;  // SR
    std::int32_t endRow = 1;    // ER
    std::string startCol;       // SC, in upper case
    std::string endCol;         // EC, in upper case
    std::int64_t headerHeight() const { return std::int64_t(endRow) - startRow + 1; } // H
    std::int64_t pitch() const { return headerHeight() + 2; }                          // P
    std::string headerAddress() const; // SC SR ":" EC ER, e.g. "A2:H3"
    // How many strips fit on a sheet: the last one's employee row is the sheet's last row.
    std::int64_t maxEmployees() const;
};

// The one check of the header settings, shared by the dry run, the tool and the window (the
// run makes it when it reads them): rows are whole numbers from 1 to 1,048,576 with the last
// not above the first; columns are 1 to 3 letters of a column A to XFD (either case; the
// layout holds them in upper case) with the last not before the first. Throws RunError for the
// first setting at fault, in the order the file holds them.
StripLayout checkHeaderTexts(const option::HeaderTexts& texts);

// What a front end gets told while the run works. Every member may be left empty.
struct RunObserver {
    // Step 5: the header settings, read once the workbook is open (sys.ini, or the tool's
    // arguments). Empty: the run's defaults.
    std::function<option::HeaderTexts()> readSettings;
    // After the count: the layout and the number of employees.
    std::function<void(const StripLayout&, std::int64_t employees)> counted;
    // Step 10: progress maximum N, position 0.
    std::function<void(std::int64_t employees)> progressStart;
    // After strip i (from 1): the front end advances its progress and lets events through.
    std::function<void(std::int64_t done, std::int64_t employees)> stripDone;
};

struct RunResult {
    StripLayout layout;
    std::int64_t employees = 0;
    // The empty cell that ended the count ("A4" when there are no employees); empty when the
    // count reached the sheet's last row.
    std::string countEndedAt;
    // The output instance, made visible, with the strips in its active workbook; the caller
    // releases it. Null after a count-only run.
    std::unique_ptr<ss::ExcelApplication> output;
};

// The run from "start the source instance" to "make the output visible", on servers made by
// `createServer` (called twice with "Excel.Application": the source, then the output):
//  source instance, Open(path) (the path as given, untrimmed), the settings and their check,
//  the header block's merges (a merged area it cuts through, with its anchor outside, fails),
//  the count of employee rows (it ends at the first empty cell or the sheet's last row), the
//  check that the strips fit on a sheet, the output instance with its new workbook, the column
//  widths, one strip per employee (header rows at P*i+1, the employee's row at P*i+H+1, a blank
//  row after it), then the source closes without saving and quits, and the output is made
//  visible. Nothing is written to the output before every check has passed.
// With `countOnly` it stops after the count: no output instance, the source closes and quits.
// On any failure the source instance (if started) and then the output instance (if started)
// are told to quit, and the error is passed on.
RunResult makeStrips(const ss::ServerFactory& createServer, const std::string& path, const RunObserver& observer,
                     bool countOnly = false);

// The progress line after strip `done` of `total`: "处理进度： 3 / 25 " (full-width colon,
// one space after it, one at the end).
std::string progressLine(std::int64_t done, std::int64_t total);

} // namespace payslip
