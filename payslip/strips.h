// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "Option/headersettings.h"
#include "spreadsheet/automation/excel.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// The payslip run: the strips algorithm over the spreadsheet automation interface, shared by
// the main window's output button and the command-line tool.
namespace payslip {

// A failure of the run with a reason a clerk can read (in Chinese where it is the run's own).
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whole-number conversion of a row setting: optional sign and decimal digits, within 32 bits;
// anything else (an empty text included) throws RunError naming the setting.
std::int32_t toRowNumber(const std::string& text, option::HeaderField field);

// The numbers the run works with once the settings are read.
struct StripLayout {
    std::int32_t startRow = 1;  // SR
    std::int32_t endRow = 1;    // ER
    std::string startCol;       // SC, as read
    std::string endCol;         // EC, as read
    std::int64_t headerHeight() const { return std::int64_t(endRow) - startRow + 1; } // H
    std::int64_t pitch() const { return headerHeight() + 2; }                          // P
    std::string headerAddress() const; // SC SR ":" EC ER, e.g. "A2:H3"
};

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
    // The output instance, made visible, with the strips in its active workbook; the caller
    // releases it. Null after a count-only run.
    std::unique_ptr<ss::ExcelApplication> output;
};

// The run from "start the source instance" to "make the output visible", on servers made by
// `createServer` (called twice with "Excel.Application": the source, then the output):
//  source instance, Open(path) (the path as given, untrimmed), the settings, the count of
//  employee rows, the output instance with its new workbook, the column widths, one strip per
//  employee (header rows at P*i+1, the employee's row at P*i+H+1, a blank row after it), then the
//  source closes without saving and quits, and the output is made visible.
// With `countOnly` it stops after the count: no output instance, the source closes and quits.
// On any failure the source instance (if started) and then the output instance (if started)
// are told to quit, and the error is passed on.
RunResult makeStrips(const ss::ServerFactory& createServer, const std::string& path, const RunObserver& observer,
                     bool countOnly = false);

// The progress line after strip `done` of `total`: "处理进度： 3 / 25 " (full-width colon,
// one space after it, one at the end).
std::string progressLine(std::int64_t done, std::int64_t total);

} // namespace payslip
