#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# Builds and runs the spreadsheet window's benchmark and prints its figures:
#   bench/sheetwindow/run_sheet.sh [BUILD_DIR] [EMPLOYEES] [PDF_STRIPS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-bench}"
employees="${2:-100000}"
strips="${3:-1000}"
cmake -S "$here/../.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELVO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target qelvo-sheet-bench
QT_QPA_PLATFORM=offscreen "$build/bench/sheetwindow/qelvo-sheet-bench" "$employees" "$strips"
