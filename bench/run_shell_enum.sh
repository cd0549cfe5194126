#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# Enumerating a folder of 10,000 files with attributes and display names through the shell
# layer, against QDir::entryInfoList on the same folder in the same run (goal: at most 2x), and
# the resident memory a folder of 100,000 files adds to the process (goal: at most 50 MB).
#
# bench/run_shell_enum.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
nice cmake --build "$build" --target qelvo-shell-enum-bench >/dev/null
bench=$(find "$build" -name qelvo-shell-enum-bench -type f -perm -u+x | head -n1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# n files with the names a payroll folder holds (Chinese, numbered, some hidden), and n/100 folders.
make_folder() {
  local dir=$1 n=$2
  mkdir -p "$dir"
  /usr/bin/python3 - "$dir" "$n" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    name = f"工资表{i}.xlsx" if i % 3 == 0 else (f".hidden{i}" if i % 50 == 0 else f"payroll {i:06d}.xls")
    open(os.path.join(d, name), "wb").close()
for i in range(n // 100):
    os.mkdir(os.path.join(d, f"folder {i}"))
PY
}

make_folder "$work/f10k" 10000
echo "10,000 files:"
"$bench" "$work/f10k" 7

make_folder "$work/f100k" 100000
echo "100,000 files, memory:"
"$bench" "$work/f100k" --memory
