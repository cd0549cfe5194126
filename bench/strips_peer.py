#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""The payslip strips made the way a clerk's script would make them without Qelvo: openpyxl
reads the salary table and writes the strips workbook with styles, merged header cells and
column widths.

    /usr/bin/python3 bench/strips_peer.py SALARY.xlsx OUT.xlsx FIRST_ROW LAST_ROW FIRST_COL LAST_COL

Prints the number of strips and the seconds taken.
"""
import copy
import sys
import time

import openpyxl
from openpyxl.utils import column_index_from_string, get_column_letter
from openpyxl.worksheet.merge import MergedCellRange


def main():
    src_path, out_path = sys.argv[1], sys.argv[2]
    sr, er = int(sys.argv[3]), int(sys.argv[4])
    sc, ec = column_index_from_string(sys.argv[5]), column_index_from_string(sys.argv[6])
    started = time.monotonic()

    src = openpyxl.load_workbook(src_path).active
    out_book = openpyxl.Workbook()
    out = out_book.active
    h = er - sr + 1
    pitch = h + 2

    # Merges lying inside the header block, as offsets from its top-left cell.
    header_merges = []
    for m in src.merged_cells.ranges:
        if m.min_row >= sr and m.max_row <= er and m.min_col >= sc and m.max_col <= ec:
            header_merges.append((m.min_row - sr, m.min_col - sc, m.max_row - sr, m.max_col - sc))

    for col in range(sc, ec + 1):
        letter = get_column_letter(col)
        dim = src.column_dimensions.get(letter)
        if dim is not None and dim.width:
            out.column_dimensions[letter].width = dim.width

    def copy_row(from_row, to_row):
        for col in range(sc, ec + 1):
            s = src.cell(row=from_row, column=col)
            d = out.cell(row=to_row, column=col)
            d.value = s.value
            if s.has_style:
                d.font = copy.copy(s.font)
                d.fill = copy.copy(s.fill)
                d.border = copy.copy(s.border)
                d.alignment = copy.copy(s.alignment)
                d.number_format = s.number_format

    n = 0
    while src.cell(row=er + 1 + n, column=sc).value not in (None, ""):
        n += 1

    for i in range(n):
        top = pitch * i + 1
        for k in range(h):
            copy_row(sr + k, top + k)
        for r0, c0, r1, c1 in header_merges:
            # merge_cells checks every earlier merge for a duplicate, which makes it quadratic;
            # the peer is spared that and appends the range, which is all a strip needs.
            out.merged_cells.ranges.append(MergedCellRange(
                out, "%s%d:%s%d" % (get_column_letter(sc + c0), top + r0, get_column_letter(sc + c1), top + r1)))
        copy_row(er + 1 + i, top + h)

    out_book.save(out_path)
    print(n, "%.3f" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
