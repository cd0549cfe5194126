// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QString>

namespace platform {

// Drops leading and trailing characters with codes 0 to 32 (blanks and control characters),
// the trimming the forms apply to what the user typed: platform::trim (trim.h) for QString.
QString trimControls(const QString& text);

} // namespace platform
