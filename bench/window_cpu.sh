#!/usr/bin/env bash
# Runs the terminal in a window under Xvfb against the test quote server for
# a while and prints the share of one core it used (user + system time over
# wall time, counted from the moment the quote main screen is open).
# A measurement, not a test.
#
#   bench/window_cpu.sh [--seconds N] [--scenario NAME] [--interval MS] [--headless]
#
# The default is the run command's own scenario and pace.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/src/app/twquote
server=$top/build/tools/quoteserver/quoteserver
seconds=20
scenario=tcp-realtime
interval=""
headless=""
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --scenario) scenario=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --headless) headless=--headless; shift ;;
    *) echo "usage: $0 [--seconds N] [--scenario NAME] [--interval MS] [--headless]" >&2; exit 2 ;;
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

wait_for() {
  local limit=$(( $1 * 5 ))
  shift
  for _ in $(seq "$limit"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

if [ -z "$headless" ]; then
  display=""
  for n in $(seq 90 150); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    if wait_for 10 test -e "/tmp/.X11-unix/X$n"; then display=:$n; break; fi
  done
  [ -n "$display" ] || { echo "no Xvfb display could start" >&2; exit 1; }
  export DISPLAY=$display
fi

address=127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))
"$server" --address "$address" --scenario "$scenario" ${interval:+--interval "$interval"} >"$work/server.log" 2>&1 &
pids+=($!)
wait_for 30 grep -q "^listening on" "$work/server.log" || { echo "the test server did not start" >&2; exit 1; }

data=$work/data
mkdir -p "$data"
ln -sfn "$top/build/SCREEN" "$data/SCREEN"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" $headless --data "$data" >"$work/out" 2>&1 &
program=$!
pids+=("$program")

opened() { iconv -f CP950 -t UTF-8 -c "$work/trace" 2>/dev/null | grep -qF "[C_Quote_Data]vInitial"; }
wait_for 120 opened || { echo "the quote main screen did not open" >&2; tail -n 20 "$work/out" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
c0=$(cpu); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu); t1=$(date +%s.%N)
kill -0 "$program" 2>/dev/null || { echo "the terminal ended during the measurement" >&2; exit 1; }
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v mode="$([ -n "$headless" ] && echo headless || echo window)" -v sc="$scenario" \
  'BEGIN { printf "%s, scenario %s: %.1f%% of a core over %.0f s\n", mode, sc, 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
