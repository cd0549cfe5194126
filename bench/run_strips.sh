#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# The payslip strips benchmark: qelvo-strips against an openpyxl script doing the same job, on
# payrolls of 1,000, 10,000 and 100,000 employees x 20 columns with a two-row header. One table
# of times, ratios and peak memory.
#
#   bench/run_strips.sh [BUILD_DIR]
#
# BUILD_DIR (default ./build) must hold a Release build with the GUI (scripts/build.sh makes
# one). Inputs are generated once into bench/results/ (ignored by git). The openpyxl peer is
# not run on 100,000 employees unless QELVO_BENCH_PEER_ALL=1 (it takes many minutes).
#
# The goals for 100,000 employees are checked at the end: under 3 s, under 150 MB, and a file
# of at most 60% of what the libxlsxwriter-based writer made of the same input (its size is
# kept below: the generator is deterministic).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
results="$here/results"
py=/usr/bin/python3
tool="$build/bin/qelvo-strips"
mkdir -p "$results"
[ -x "$tool" ] || { echo "no $tool: build first (bash scripts/build.sh)" >&2; exit 2; }

# Peak resident memory in MB and wall seconds of one command, from /usr/bin/time.
measure() {
  local log="$results/time.log"
  /usr/bin/time -f '%e %M' -o "$log" "$@" >"$results/last.out" 2>"$results/last.err" || {
    echo "failed: $*" >&2; cat "$results/last.err" >&2; echo "fail fail"; return; }
  awk '{ printf "%.2f %.0f\n", $1, $2 / 1024 }' "$log"
}

# Bytes of the strips of payroll_100000.xlsx (--rows 2:3 --cols A:T) as the libxlsxwriter-based
# writer made them (deflate level 1, texts inline), measured before it was replaced.
reference_bytes=41917270

size_mb() { awk -v b="$(stat -c %s "$1" 2>/dev/null || echo 0)" 'BEGIN { printf "%.1f", b / 1048576 }'; }

printf '%-10s %12s %10s %10s %12s %10s %8s\n' employees qelvo-strips MB "file MB" openpyxl MB ratio
for n in 1000 10000 100000; do
  input="$results/payroll_$n.xlsx"
  [ -s "$input" ] || "$py" "$here/make_payroll.py" "$n" "$input" >&2 || exit 2
  out="$results/strips_$n.xlsx"
  read -r t_q m_q < <(measure "$tool" "$input" --rows 2:3 --cols A:T -q --force -o "$out")
  if [ "$n" -le 10000 ] || [ "${QELVO_BENCH_PEER_ALL:-0}" = 1 ]; then
    read -r t_p m_p < <(measure "$py" "$here/strips_peer.py" "$input" "$results/peer_$n.xlsx" 2 3 A T)
    ratio=$(awk -v a="$t_p" -v b="$t_q" 'BEGIN { if (b > 0 && a + 0 == a) printf "%.1fx", a / b; else print "-" }')
  else
    t_p=-; m_p=-; ratio=-
  fi
  printf '%-10s %12s %10s %10s %12s %10s %8s\n' "$n" "$t_q" "$m_q" "$(size_mb "$out")" "$t_p" "$m_p" "$ratio"
  [ "$n" = 100000 ] && { t_q100=$t_q; m_q100=$m_q; bytes100=$(stat -c %s "$out" 2>/dev/null || echo 0); }
done

# verdict VALUE LIMIT: "ok" when VALUE is a number below LIMIT.
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { if (v + 0 == v && v + 0 < l + 0) print "ok"; else print "MISSED" }'; }
size_ratio=$(awk -v a="$bytes100" -v b="$reference_bytes" 'BEGIN { printf "%.2f", a / b }')
printf '\ngoals, 100000 employees\n'
printf '  %-46s %10s  %s\n' "seconds (< 3)" "$t_q100" "$(verdict "$t_q100" 3)"
printf '  %-46s %10s  %s\n' "peak MB (< 150)" "$m_q100" "$(verdict "$m_q100" 150)"
printf '  %-46s %10s  %s\n' "file size / libxlsxwriter's (<= 0.60)" "$size_ratio" "$(verdict "$size_ratio" 0.6001)"

echo
echo "The GUI run against the tool, on a real X server: bench/run_gui.sh"
