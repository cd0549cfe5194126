#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""The benchmark's peer: the same read and write as qelvo-engine-bench, done with openpyxl.

    /usr/bin/python3 bench/openpyxl_peer.py read IN.xlsx
    /usr/bin/python3 bench/openpyxl_peer.py write IN.xlsx OUT.xlsx

read loads the workbook in read_only mode (openpyxl's fastest) and touches every cell's value.
write reads the same way into memory, then writes the values with a write_only workbook (its
fastest, constant-memory mode); only the write is timed. openpyxl's write_only mode writes
values without styles or merges, so the peer does less work than the engine's writer.
Prints "read_seconds X" / "write_seconds X" lines like the engine's benchmark.
"""
import sys
import time

import openpyxl


def read_values(path):
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    sheets = []
    for ws in book.worksheets:
        sheets.append((ws.title, [row for row in ws.iter_rows(values_only=True)]))
    book.close()
    return sheets


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("read", "write"):
        sys.exit(__doc__)
    start = time.perf_counter()
    sheets = read_values(sys.argv[2])
    read_seconds = time.perf_counter() - start
    cells = sum(len(r) for _, rows in sheets for r in rows)
    print("read_seconds %.4f" % read_seconds)
    print("cells %d" % cells, file=sys.stderr)
    if sys.argv[1] == "write":
        if len(sys.argv) != 4:
            sys.exit(__doc__)
        start = time.perf_counter()
        out = openpyxl.Workbook(write_only=True)
        for title, rows in sheets:
            ws = out.create_sheet(title)
            for row in rows:
                ws.append(row)
        out.save(sys.argv[3])
        print("write_seconds %.4f" % (time.perf_counter() - start))


if __name__ == "__main__":
    main()
