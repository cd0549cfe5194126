// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "platform/language.h"
#include "spreadsheet/model/types.h"

#include <string>

namespace ss {

// An engine failure as a clerk reads it in `language`: English is what(); Chinese is made from
// the error's kind and facts (the file, the cell and formula), with what() as a detail where the
// kind alone does not say enough.
std::string describe(const Error& error, platform::Language language);

} // namespace ss
