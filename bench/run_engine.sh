#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# The engine benchmark against openpyxl, in one table.
#
#   bench/run_engine.sh [N] [BUILD_DIR]
#
# N employees (default 100000) x 20 columns; BUILD_DIR defaults to ./build-bench (configured
# as a release build without the GUI). Inputs are generated once and kept in bench/results/
# (ignored by git); .xls holds at most 60,000 employees (the format's 65,536 rows). Times are
# wall-clock seconds from the programs themselves; peak memory is /usr/bin/time's maximum
# resident set size of each process. A step that runs longer than QELVO_BENCH_TIMEOUT seconds
# (default 300) is stopped and shown as such.
set -uo pipefail

n=${1:-100000}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${2:-$PWD/build-bench}
results="$here/results"
limit=${QELVO_BENCH_TIMEOUT:-300}
py=/usr/bin/python3 # Debian's, which has openpyxl and xlwt
mkdir -p "$results"

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELVO_BUILD_GUI=OFF \
  -DQELVO_BUILD_TESTS=OFF -DQELVO_BUILD_BENCH=ON >"$results/configure.log" 2>&1 \
  || { cat "$results/configure.log" >&2; exit 2; }
cmake --build "$build" -j2 --target qelvo-engine-bench >"$results/build.log" 2>&1 \
  || { cat "$results/build.log" >&2; exit 2; }
bench="$build/bench/qelvo-engine-bench"

xls_n=$(( n < 60000 ? n : 60000 ))
for input in "payroll_$n.xlsx" "payroll_$n.ods" "payroll_$xls_n.xls"; do
  if [ ! -s "$results/$input" ]; then
    count=${input#payroll_}; count=${count%%.*}
    echo "generating $input ..." >&2
    "$py" "$here/make_payroll.py" "$count" "$results/part-$input" >&2 && \
      mv "$results/part-$input" "$results/$input" || { echo "could not make $input" >&2; exit 2; }
  fi
done

# measure KEY CMD...: runs CMD under /usr/bin/time, keeps its "key value" lines in
# $results/KEY.out and the peak resident memory (MB) in peak[KEY]; status[KEY] says how it ended.
declare -A peak status
measure() {
  local key=$1; shift
  echo "running $key ..." >&2
  timeout "$limit" /usr/bin/time -v -o "$results/$key.time" "$@" >"$results/$key.out" \
    2>"$results/$key.log"
  local rc=$?
  if [ $rc -eq 124 ]; then status[$key]="timeout"; elif [ $rc -ne 0 ]; then status[$key]="failed"; else status[$key]="ok"; fi
  peak[$key]=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$results/$key.time" 2>/dev/null)
}
# value KEY FIGURE: one figure of a run, or "-".
value() {
  local v
  v=$(awk -v k="$2" '$1 == k {print $2}' "$results/$1.out" 2>/dev/null | tail -n 1)
  if [ -n "$v" ]; then printf "%.3f" "$v"; else echo "-"; fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a+0 > 0 && b+0 > 0) printf "%.1fx", b / a; else print "-" }'; }

out="$results/out"; mkdir -p "$out"
measure engine_read      "$bench" --phase read "$results/payroll_$n.xlsx"
measure peer_read        "$py" "$here/openpyxl_peer.py" read "$results/payroll_$n.xlsx"
measure engine_write     "$bench" --phase write --out "$out" "$results/payroll_$n.xlsx"
measure peer_write       "$py" "$here/openpyxl_peer.py" write "$results/payroll_$n.xlsx" "$out/peer.xlsx"
measure engine_read_ods  "$bench" --phase read "$results/payroll_$n.ods"
measure engine_read_xls  "$bench" --phase read "$results/payroll_$xls_n.xls"
measure strips_nomerge   "$bench" --phase strips --out "$out" --synthetic "$n" --no-merges
measure strips           "$bench" --phase strips --out "$out" "$results/payroll_$n.xlsx"

# goal VALUE LIMIT: "ok" when VALUE < LIMIT (or VALUE >= LIMIT with "min"), else "MISSED".
goal() { awk -v v="$1" -v l="$2" -v m="${3:-max}" 'BEGIN { if (v == "-" || v == "") print "-"; else if ((m == "max" && v + 0 < l + 0) || (m == "min" && v + 0 >= l + 0)) print "ok"; else print "MISSED" }'; }

row() { printf "%-44s %10s %10s %10s %10s %8s  %s\n" "$@"; }
echo
echo "payroll of $n employees x 20 columns (.xls: $xls_n)"
row "step" "engine s" "peak MB" "openpyxl s" "peak MB" "ratio" "notes"
er=$(value engine_read read_seconds); pr=$(value peer_read read_seconds)
row "read .xlsx" "$er" "${peak[engine_read]}" "$pr" "${peak[peer_read]}" "$(ratio "$er" "$pr")" \
    "model $(value engine_read model_mb) MB resident; ${status[engine_read]}/${status[peer_read]}"
ew=$(value engine_write write_seconds); pw=$(value peer_write write_seconds)
row "write .xlsx (after reading it)" "$ew" "${peak[engine_write]}" "$pw" "${peak[peer_write]}" \
    "$(ratio "$ew" "$pw")" "peak includes the workbook read; $(value engine_write write_mb) MB file; ${status[engine_write]}/${status[peer_write]}"
row "read .ods" "$(value engine_read_ods read_seconds)" "${peak[engine_read_ods]}" "" "" "" \
    "model $(value engine_read_ods model_mb) MB; ${status[engine_read_ods]}"
row "read .xls ($xls_n)" "$(value engine_read_xls read_seconds)" "${peak[engine_read_xls]}" "" "" "" \
    "model $(value engine_read_xls model_mb) MB; ${status[engine_read_xls]}"
row "strips run, header without merges" "$(value strips_nomerge strips_seconds)" "${peak[strips_nomerge]}" "" "" "" \
    "in-memory payroll; strips write $(value strips_nomerge strips_write_seconds) s; ${status[strips_nomerge]}"
row "strips run, merged header (the file)" "$(value strips strips_seconds)" "${peak[strips]}" "" "" "" \
    "read $(value strips read_seconds) s, strips write $(value strips strips_write_seconds) s; ${status[strips]}"
wr=$(awk -v a="$ew" -v b="$pw" 'BEGIN { if (a+0 > 0 && b+0 > 0) printf "%.1f", b / a; else print "-" }')
echo
echo "goals"
printf "  %-52s %10s  %s\n" "write: times faster than openpyxl write-only (>= 10)" "$wr" "$(goal "$wr" 10 min)"
printf "  %-52s %10s  %s\n" "write: peak MB, reading included (< 150)" "${peak[engine_write]:--}" "$(goal "${peak[engine_write]:--}" 150)"
echo
echo "logs and raw figures: $results/*.out, *.log, *.time"
