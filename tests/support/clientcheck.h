// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

// Checks an .xlsx file in the clients a clerk opens it with (openpyxl, LibreOffice Calc) against
// the engine's model of it, through tests/support/xlsx_clients.py. For tests of the engine.
#include "spreadsheet/automation/celltext.h"
#include "spreadsheet/export/xmltext.h"
#include "spreadsheet/model/dates.h"
#include "spreadsheet/model/workbook.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace testsupport {

inline std::string jsonString(std::string_view text)
{
    const std::string valid = ss::xlsxexport::validUtf8(text);
    std::string out = "\"";
    for (char ch : valid) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

inline std::string shortest(double v)
{
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The model's values as xlsx_clients.py reads them: every cell that holds one (styled blanks
// hold none), numbers formatted as dates or times marked so.
inline std::string clientExpectation(const ss::Workbook& book)
{
    // The first line is one JSON object with the sheet names in order and the date1904 flag. Each
    // cell with a value follows as one JSON line.
    std::string out = "{\"sheets\": [";
    for (std::size_t i = 0; i < book.sheetCount(); ++i)
        out += (i ? ", " : "") + jsonString(book.sheet(i).name());
    out += std::string("], \"date1904\": ") + (book.date1904() ? "true" : "false") + "}\n";
    for (std::size_t i = 0; i < book.sheetCount(); ++i) {
        const ss::Sheet& sheet = book.sheet(i);
        for (const ss::Row& row : sheet.rows()) {
            for (const ss::Cell& c : row.cells) {
                std::string kind, value, extra;
                switch (c.type) {
                case ss::CellType::Empty:
                    continue;
                case ss::CellType::Number: {
                    // The style's number format decides the kind. Dates are compared as date text
                    // in the book's date system, and times by their number.
                    const auto k = ss::dateFormatKind(book.styles().at(c.style).numberFormat);
                    if (k == ss::DateFormatKind::Date) {
                        kind = "d";
                        value = jsonString(ss::dateText(c.number, book.date1904()));
                    } else if (k == ss::DateFormatKind::Time) {
                        kind = "t";
                        value = jsonString(shortest(c.number));
                    } else {
                        kind = "n";
                        value = jsonString(shortest(c.number));
                    }
                    // Date and time cells also carry their raw serial, so the script can check
                    // either form.
                    if (kind != "n")
                        extra = ", \"serial\": " + jsonString(shortest(c.number));
                    break;
                }
                case ss::CellType::Text:
                    kind = "s";
                    value = jsonString(sheet.text(c));
                    break;
                case ss::CellType::Boolean:
                    kind = "b";
                    // Booleans go out as bare JSON true or false, not as quoted strings.
                    value = c.boolean ? "true" : "false";
                    break;
                case ss::CellType::Error:
                    kind = "e";
                    value = jsonString(ss::errorText(c.error));
                    break;
                }
                // Rows and columns are written 1-based, from the model's 0-based row.index and
                // c.col.
                out += "{\"sheet\": " + std::to_string(i) + ", \"row\": " + std::to_string(row.index + 1)
                     + ", \"col\": " + std::to_string(c.col + 1) + ", \"kind\": \"" + kind + "\", \"v\": " + value
                     + extra + "}\n";
            }
        }
    }
    return out;
}

inline bool haveSoffice()
{
    // The shell's command -v exits 0 only when soffice is found on the PATH.
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

struct ClientRun {
    int status = -1; // 0: the client reads what the model holds
    std::string output;
};

// Runs `client` ("openpyxl" or "soffice") on `xlsx` against `book`, with `workDir` for its files.
inline ClientRun checkInClient(const std::string& client, const std::string& xlsx, const ss::Workbook& book,
                               const std::string& workDir)
{
    // The expectation is written to a file named after the client in workDir, such as
    // openpyxl-expected.jsonl.
    const std::string expected = workDir + "/" + client + "-expected.jsonl";
    std::ofstream(expected, std::ios::binary) << clientExpectation(book);
    // The paths are wrapped in single quotes for the shell, and 2>&1 merges the script's errors
    // into the captured output.
    const std::string command = "/usr/bin/python3 '" QELVO_TEST_DATA "/../support/xlsx_clients.py' " + client + " '"
                              + xlsx + "' '" + expected + "' '" + workDir + "' 2>&1";
    ClientRun run;
    FILE* p = ::popen(command.c_str(), "r");
    // If popen fails, the run keeps status -1 and empty output.
    if (!p)
        return run;
    char buf[4096];
    std::size_t n;
    // All output is read until end of file before pclose waits for the script, so a full pipe
    // cannot stall it.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        run.output.append(buf, n);
    const int status = ::pclose(p);
    // The script's exit code is used when it exited normally; death by a signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testsupport
