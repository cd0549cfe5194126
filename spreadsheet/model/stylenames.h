// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/style.h"

#include <optional>
#include <string_view>

// The names the .xlsx format gives the style enumerations ("mediumGray", "dashDotDot",
// "centerContinuous"), in one table each, for the reader, the writer and the text dump.
namespace ss {

// The format's name of a value; empty for a value outside its enumeration.
std::string_view styleName(FillPattern pattern);
std::string_view styleName(BorderStyle style);
std::string_view styleName(HAlign align);
std::string_view styleName(VAlign align);

// The value the format's name stands for (names compare exactly); nothing for an unknown name.
std::optional<FillPattern> fillPatternNamed(std::string_view name);
std::optional<BorderStyle> borderStyleNamed(std::string_view name);
std::optional<HAlign> hAlignNamed(std::string_view name);
std::optional<VAlign> vAlignNamed(std::string_view name);

} // namespace ss
