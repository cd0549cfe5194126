#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# The list view benchmark: 10,000 items in list view to the first paint, the control set's
# TQvCustomListView against a plain QListView over a QStandardItemModel, on a real X server
# (xvfb-run) when there is one, else offscreen. Prints the medians and their ratio.
#
#   bench/run_listview.sh [BUILD_DIR] [ITEMS [ROUNDS]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
shift || true
bench="$build/bench/qelvo-listview-bench"
nice cmake --build "$build" --target qelvo-listview-bench >/dev/null
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@"
else
  QT_QPA_PLATFORM=offscreen "$bench" "$@"
fi
