// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/language.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace payslip {

// A failure of the run's own: a kind and its facts. what() is the English text; the windows
// show describe(…, Chinese), the tool the locale's language.
class RunError : public std::runtime_error {
public:
    enum class Kind {
        RowNotNumber,         // facts: key, value
        RowOutsideSheet,      // key, value (below 1 or past the sheet's last row)
        EndRowBeforeStart,    // start value, end value
        ColumnInvalid,        // key, value (not 1 to 3 letters of a column A to XFD; empty)
        EndColumnBeforeStart, // start value, end value
        HeaderCutsMerge,      // header block, merged area
        TooManyStrips,        // employees, how many fit
    };

    RunError(Kind kind, std::vector<std::string> facts);

    Kind kind() const { return m_kind; }
    const std::vector<std::string>& facts() const { return m_facts; }

private:
    Kind m_kind;
    std::vector<std::string> m_facts;
};

std::string describe(const RunError& error, platform::Language language);

// Any failure a run can end in (the run's own, the settings file's, the engine's, an output
// file's) as a text in `language`; what() for anything else.
std::string describeFailure(const std::exception& error, platform::Language language);

} // namespace payslip
