// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <string_view>
#include <vector>

namespace ss {
class ZipPackage;
}

// The style parts of an xlsx package.
namespace ss::xlsx {

// The theme's twelve colours in the order SpreadsheetML counts them (0 light 1, 1 dark 1,
// 2 light 2, 3 dark 2, 4..9 accents, 10 hyperlink, 11 followed hyperlink). Reads the theme part
// when `member` is not empty, else gives the colours of the default Office theme.
std::vector<Color> readThemeColors(const ZipPackage& package, std::string_view member);

// Reads styles.xml (when `member` is not empty) into the workbook's style table, with every
// colour resolved to RGB (indexed colours through the default palette or the file's own,
// theme colours with their tint). Returns the StyleId of each cellXfs entry in order; entry 0
// becomes the workbook's default style (StyleId 0). Never empty.
std::vector<StyleId> readStyles(const ZipPackage& package, std::string_view member,
                                const std::vector<Color>& theme, Workbook& book);

} // namespace ss::xlsx
