#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# Builds the libFuzzer targets with clang and runs each for SECONDS.
#
#   fuzz/run.sh SECONDS [BUILD_DIR] [TARGET...]
#
# BUILD_DIR defaults to ./build-fuzz; TARGET to all of fuzz_xlsx fuzz_ods fuzz_xls. The seed
# corpus (fuzz/corpus/<target>) is only read; inputs the fuzzer finds interesting go to
# fuzz/findings/corpus/<target>, crashes, leaks and timeouts to fuzz/findings/<target>/
# (both ignored by git). Exits non-zero when any target found something.
set -uo pipefail

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [BUILD_DIR] [TARGET...]" >&2
  exit 2
fi
seconds=$1
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${2:-$PWD/build-fuzz}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_xlsx fuzz_ods fuzz_xls)
jobs=${QELVO_FUZZ_BUILD_JOBS:-2}

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQELVO_BUILD_GUI=OFF -DQELVO_BUILD_TESTS=OFF -DQELVO_BUILD_BENCH=OFF -DQELVO_BUILD_FUZZ=ON \
  >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; exit 2; }
cmake --build "$build" -j"$jobs" --target "${targets[@]}" || exit 2

# Inputs stay small: the seeds are a few KB and big inputs only slow every run down.
declare -A max_len=([fuzz_xlsx]=131072 [fuzz_ods]=131072 [fuzz_xls]=65536)
declare -A dict=([fuzz_xlsx]="$here/xlsx.dict" [fuzz_ods]="$here/ods.dict")

status=0
for t in "${targets[@]}"; do
  findings="$here/findings/$t"
  work="$here/findings/corpus/$t"
  mkdir -p "$findings" "$work"
  args=(-max_total_time="$seconds" -max_len="${max_len[$t]:-65536}" -rss_limit_mb=2048
        -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/")
  [ -n "${dict[$t]:-}" ] && args+=(-dict="${dict[$t]}")
  echo "== $t for ${seconds}s"
  # Leaks are findings: LeakSanitizer runs at each input's end. lsan.supp holds a known leak
  # inside libgsf; matching it needs whole allocation stacks through the system libraries
  # (built without frame pointers), so the .xls target runs with the slow unwinder, about six
  # times slower. Rerun any artifact with fast_unwind_on_malloc=0 for its whole stack.
  unwind=1
  [ "$t" = fuzz_xls ] && unwind=0
  ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=$unwind \
    LSAN_OPTIONS=suppressions="$here/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/$t" "${args[@]}" "$work" "$here/corpus/$t" 2>"$findings/last-run.log"
  rc=$?
  grep -E "^(#[0-9]+ +DONE|stat::|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" \
    "$findings/last-run.log" | tail -n 12
  if [ $rc -ne 0 ]; then
    echo "!! $t found a problem (exit $rc); input and log in $findings" >&2
    status=1
  fi
done
exit $status
