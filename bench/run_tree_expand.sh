#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# The folder tree benchmark: a folder of 5,000 sub-folders opened to the first paint, the
# shell tree against QTreeView over QFileSystemModel, on a real X server (xvfb-run) when there
# is one, else offscreen. Prints the medians and their ratio (goal: at most 2).
#
#   bench/run_tree_expand.sh [BUILD_DIR] [FOLDERS [ROUNDS]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
shift || true
bench="$build/bench/shell/qelvo-tree-expand-bench"
nice cmake --build "$build" --target qelvo-tree-expand-bench >/dev/null
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@"
else
  QT_QPA_PLATFORM=offscreen "$bench" "$@"
fi
