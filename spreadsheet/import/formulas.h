// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ss {

class Workbook;

// A formula cell whose file holds no result (openpyxl and many HR exports write formulas so).
struct UncachedFormula {
    std::size_t sheet = 0; // index in the workbook
    RowIndex row = 0;
    ColIndex col = 0;
    // The formula as written, without "=", for the cell (originRow, originCol): the cell itself,
    // or the first cell of the shared formula it belongs to. Empty when the file gives none.
    std::string text;
    RowIndex originRow = 0;
    ColIndex originCol = 0;
};

// Computes the results of `formulas` in the context of the whole workbook (other sheets
// included) with libixion, and stores them in their cells, which keep their formula mark. The
// arithmetic operators, comparisons and "&", and the functions SUM, AVERAGE, COUNTA, IF, INT,
// CONCATENATE, ROUND, ROUNDUP and ROUNDDOWN (rounding as spreadsheets round, on 15 digits) are
// computed: the functions this libixion computes wrongly or not at all are refused. A formula
// that needs anything else, cannot be read, or uses a cell that could not be computed stays
// empty and is recorded on its sheet (Sheet::setUncomputed) with the reason, so that reading its
// value fails with the cell and the formula instead of giving a blank.
void computeUncachedFormulas(Workbook& book, const std::vector<UncachedFormula>& formulas);

// Rounds as spreadsheets do: on the value's 15 significant decimal digits, halves away from
// zero (ROUND), away from zero (ROUNDUP) or toward zero (ROUNDDOWN), at `digits` places after
// the point (before it when negative).
enum class Rounding { Nearest, Up, Down };
double roundDecimal(double value, int digits, Rounding mode);

} // namespace ss
