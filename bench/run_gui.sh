#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# The payslip run in the main window against qelvo-strips on the same workbook, in one table:
# the window on a real X server (xvfb-run, Mesa's software OpenGL, a window manager when one is
# installed), with its help pane showing a page from a loopback server, timed from OK in the
# header dialog to the spreadsheet window having read the strips; the tool from start to its
# written .xlsx. The offscreen figure (nothing composited) follows as a second line.
#
#   bench/run_gui.sh [BUILD_DIR] [EMPLOYEES...]      (default ./build, 10000 100000)
#
# BUILD_DIR must hold a Release build with the GUI (scripts/build.sh makes one). Payrolls of
# N employees x 20 columns with a two-row header are generated once into bench/results/.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
shift || true
sizes=${*:-10000 100000}
results="$here/results"
tool="$build/bin/qelvo-strips"
gui="$build/bench/qelvo-gui-run-bench"
mkdir -p "$results"
for p in "$tool" "$gui"; do
  [ -x "$p" ] || { echo "no $p: build first (bash scripts/build.sh)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (package xvfb)" >&2; exit 2; }

# One GUI run on a fresh X server, with a window manager when there is one.
gui_x11() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wm=""
    if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 0.5; fi
    QT_QPA_PLATFORM=xcb "$0" "$1"; rc=$?
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    exit $rc' "$gui" "$1" 2>"$results/gui_x11.err" | grep '^total='
}

field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "") printf "%.2fx", a / b; else print "-" }'; }

printf '%-9s %9s | %9s %7s %8s %7s %9s | %13s %7s\n' employees tool_s gui_x11_s ratio paints run_s wait_ms \
  gui_offscr_s ratio
for n in $sizes; do
  input="$results/payroll_$n.xlsx"
  [ -s "$input" ] || /usr/bin/python3 "$here/make_payroll.py" "$n" "$input" >&2 || exit 2
  /usr/bin/time -f %e -o "$results/time.log" "$tool" "$input" --rows 2:3 --cols A:T -q --force \
    -o "$results/strips_$n.xlsx" >/dev/null 2>&1; t_tool=$(tail -1 "$results/time.log")
  x11=$(gui_x11 "$input")
  off=$(QT_QPA_PLATFORM=offscreen "$gui" "$input" 2>"$results/gui_offscreen.err" | grep '^total=')
  t_x11=$(field total "$x11"); t_off=$(field total "$off")
  printf '%-9s %9s | %9s %7s %8s %7s %9s | %13s %7s\n' "$n" "$t_tool" "${t_x11:-fail}" "$(ratio "$t_x11" "$t_tool")" \
    "$(field window_paints "$x11")" "$(field run "$x11")" "$(field latency_ms "$x11")" \
    "${t_off:-fail}" "$(ratio "$t_off" "$t_tool")"
done
echo "gui: OK to the strips window having read them; paints: window repaints during the run;"
echo "wait_ms: the longest an event (a click on Close) waited while the strips were made."
