// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/language.h"

#include <stdexcept>
#include <string>

namespace platform {

// Why an output file (a saved workbook, an exported PDF) was not written: a kind and its facts.
// what() is the English text; describe() makes it in either language.
class OutputError : public std::runtime_error {
public:
    enum class Kind {
        Exists,         // the destination exists and may not be replaced
        NotRegularFile, // the destination is a device, a pipe, a socket or a folder
        SalaryWorkbook, // the destination is the salary workbook the strips were made from
        OpenWorkbook,   // the destination is the workbook a window shows
        CannotWrite,    // the system refused (errno)
    };

    OutputError(Kind kind, std::string path, int err = 0);

    Kind kind() const { return m_kind; }
    const std::string& path() const { return m_path; }
    int systemError() const { return m_err; }

private:
    Kind m_kind;
    std::string m_path;
    int m_err;
};

std::string describe(const OutputError& error, Language language);

} // namespace platform
