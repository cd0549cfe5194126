#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# Builds and runs the spreadsheet window's benchmark and prints its figures:
#   bench/sheetwindow/run_sheet.sh [BUILD_DIR] [EMPLOYEES] [PDF_STRIPS]
# The strips workbooks come from generated payrolls through qelvo-strips, as a clerk's run
# makes them (a merged title, a two-row header, twenty columns).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-bench}"
employees="${2:-100000}"
strips="${3:-1000}"
cmake -S "$here/../.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELVO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target qelvo-sheet-bench qelvo-strips
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for n in "$employees" "$strips"; do
  /usr/bin/python3 "$here/../make_payroll.py" "$n" "$work/payroll_$n.xlsx"
  "$build/bin/qelvo-strips" "$work/payroll_$n.xlsx" --rows 2:3 --cols A:T -o "$work/strips_$n.xlsx" --quiet
done
QT_QPA_PLATFORM=offscreen "$build/bench/sheetwindow/qelvo-sheet-bench" \
  "$work/strips_$employees.xlsx" "$employees" "$work/strips_$strips.xlsx" "$strips"
