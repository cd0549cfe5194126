#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# The file list benchmark: a folder of 10,000 files in list view to the first paint, TQvShellList
# against Qt's non-native QFileDialog in the same run, on a real X server (xvfb-run) when there
# is one, else offscreen. Prints the medians, their ratio and the cost of a one-file refresh.
#
#   bench/run_filelist.sh [BUILD_DIR] [FILES [ROUNDS]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
shift || true
bench="$build/bench/shell/qelvo-filelist-bench"
nice cmake --build "$build" --target qelvo-filelist-bench >/dev/null
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@"
else
  QT_QPA_PLATFORM=offscreen "$bench" "$@"
fi
