#!/usr/bin/env bash
# Runs the terminal in a window under Xvfb against the test quote server for
# a while and prints the share of one core it used (user + system time over
# wall time, counted from --settle seconds after the quote main screen is
# open: the restart on a new name table and the first fill come before).
# A measurement, not a test.
#
#   bench/window_cpu.sh [--seconds N] [--settle N] [--scenario NAME] [--interval MS] [--headless]
#                       [--full-rate] [--threads]
#
# --threads also prints each thread's share (by its name) and its context
# switches over the same time, the busiest first.
#
# The default is the run command's own scenario and pace; --full-rate plays
# the full universe at the exchange's pace from 10:00 (the simulated clock,
# rate 1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/src/app/twquote
server=$top/build/tools/quoteserver/quoteserver
seconds=20
settle=15
scenario=tcp-realtime
interval=""
headless=""
threads=""
server_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --scenario) scenario=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --headless) headless=--headless; shift ;;
    --full-rate) server_args=(--universe full --start 10:00 --rate 1); shift ;;
    --threads) threads=1; shift ;;
    *) echo "usage: $0 [--seconds N] [--settle N] [--scenario NAME] [--interval MS] [--headless] [--full-rate] [--threads]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] && [ -x "$server" ] || { echo "build first (scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "$1" >&2; exit 1; }
. "$top/tests/app/session_lib.sh"

if [ -z "$headless" ]; then
  display=""
  for n in $(seq 90 150); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    if wait_for 10 test -e "/tmp/.X11-unix/X$n"; then display=:$n; break; fi
  done
  [ -n "$display" ] || fail "no Xvfb display could start"
  export DISPLAY=$display
fi

start_server "$server" --scenario "$scenario" ${interval:+--interval "$interval"} "${server_args[@]}"
pids+=("$server_pid")

data=$work/data
mkdir -p "$data"
ln -sfn "$top/build/SCREEN" "$data/SCREEN"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" $headless --data "$data" >"$work/out" 2>&1 &
program=$!
pids+=("$program")

wait_for 120 traced "[C_Quote_Data]vInitial" || { tail -n 20 "$work/out" >&2; fail "the quote main screen did not open"; }

sleep "$settle"
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
# Per thread: id, name, user + system ticks, voluntary + involuntary switches.
per_thread() {
  for t in /proc/$program/task/*; do
    [ -r "$t/stat" ] || continue
    printf '%s\t%s\t%s\t%s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" \
      "$(sed 's/.*) //' "$t/stat" | awk '{ print $12 + $13 }')" \
      "$(awk '/ctxt_switches/ { n += $2 } END { print n }' "$t/status")"
  done
}
[ -n "$threads" ] && per_thread >"$work/threads0"
c0=$(cpu); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu); t1=$(date +%s.%N)
[ -n "$threads" ] && per_thread >"$work/threads1"
kill -0 "$program" 2>/dev/null || { echo "the terminal ended during the measurement" >&2; exit 1; }
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v mode="$([ -n "$headless" ] && echo headless || echo window)" -v sc="$scenario${server_args:+ at the full rate}" \
  'BEGIN { printf "%s, scenario %s: %.2f%% of a core over %.0f s\n", mode, sc, 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
if [ -n "$threads" ]; then
  awk -F'\t' -v hz="$ticks" -v secs="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" '
    NR == FNR { c[$1] = $3; s[$1] = $4; next }
    ($1 in c) { printf "%6.2f%%  %7.0f switches/s  %s\n", 100 * ($3 - c[$1]) / hz / secs, ($4 - s[$1]) / secs, $2 }
  ' "$work/threads0" "$work/threads1" | sort -rn
fi
