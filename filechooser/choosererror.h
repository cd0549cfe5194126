// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

#include <stdexcept>

// The file chooser's general error: what() is a text the user can read. Raised where the
// chooser cannot go on (a second run of the same component, a folder that cannot be opened);
// the application's standard error report shows it.
class ChooserError : public std::runtime_error {
public:
    explicit ChooserError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
