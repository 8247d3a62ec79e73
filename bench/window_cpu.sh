#!/usr/bin/env bash
# Runs the terminal in a window under Xvfb against the test quote server for
# a while and prints the share of one core it used (user + system time over
# wall time, counted from --settle seconds after the quote main screen is
# open: the restart on a new name table and the first fill come before).
# A measurement, not a test.
#
#   bench/window_cpu.sh [--seconds N] [--settle N] [--scenario NAME] [--interval MS] [--headless]
#                       [--full-rate] [--threads] [--walk [GROUPS]]
#
# --walk measures twice in a window: on the quote main screen after the
# settle, and there again after a walk of tests/app/every_screen.tsv's rows
# (of the comma-separated GROUPS, "quote,screening,broker,trade,board" when
# none are named) typed with xdotool: each row's keys from 144, a pause, its
# keys out and back, ESC and F3 (F4 on a quote type's own screen) until 144
# is open again (a row that does not come back is named). What a screen left
# running shows as the difference.
# --threads also prints each thread's share (by its name) and its context
# switches over the same time, the busiest first.
#
# TWQUOTE_BIN names another terminal binary to measure (a build of another
# tree, taken in turn in the same minutes).
# The default is the run command's own scenario and pace; --full-rate plays
# the full universe at the exchange's pace from 10:00 (the simulated clock,
# rate 1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${TWQUOTE_BIN:-$top/build/src/app/twquote}  # another build to compare with
server=$top/build/tools/quoteserver/quoteserver
seconds=20
settle=15
scenario=tcp-realtime
interval=""
headless=""
threads=""
walk=""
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
    --walk)
      walk=quote,screening,broker,trade,board
      if [ $# -gt 1 ] && [ "${2#--}" = "$2" ]; then walk=$2; shift; fi
      shift ;;
    *) echo "usage: $0 [--seconds N] [--settle N] [--scenario NAME] [--interval MS] [--headless] [--full-rate] [--threads] [--walk [GROUPS]]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] && [ -x "$server" ] || { echo "build first (scripts/build.sh)" >&2; exit 2; }
[ -z "$walk" ] || [ -z "$headless" ] || { echo "--walk types into a window: not with --headless" >&2; exit 2; }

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
  # Xvfb picks a free display number and writes it to fd 3: a display
  # another run (or its Xvfb) holds is never shared, so that run's end
  # cannot take this one's window with it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  wait_for 20 test -s "$work/display" || fail "no Xvfb display could start"
  display=:$(head -n1 "$work/display")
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
# One measurement of $seconds; $1 names it.
measure() {
  [ -n "$threads" ] && per_thread >"$work/threads0"
  local c0 c1 t0 t1
  c0=$(cpu); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu); t1=$(date +%s.%N)
  [ -n "$threads" ] && per_thread >"$work/threads1"
  kill -0 "$program" 2>/dev/null || { echo "the terminal ended during the measurement" >&2; exit 1; }
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v what="$1" -v mode="$([ -n "$headless" ] && echo headless || echo window)" -v sc="$scenario${server_args:+ at the full rate}" \
    'BEGIN { printf "%s, scenario %s%s: %.2f%% of a core over %.0f s\n", mode, sc, what, 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
  if [ -n "$threads" ]; then
    awk -F'\t' -v hz="$ticks" -v secs="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" '
      NR == FNR { c[$1] = $3; s[$1] = $4; next }
      ($1 in c) { printf "%6.2f%%  %7.0f switches/s  %s\n", 100 * ($3 - c[$1]) / hz / secs, ($4 - s[$1]) / secs, $2 }
    ' "$work/threads0" "$work/threads1" | sort -rn | head -n 12
    # Threads that came during the walk.
    [ -z "${2:-}" ] || awk -F'\t' 'NR == FNR { seen[$1] = 1; next } !($1 in seen) { n++ } END { printf "%d threads more than before the walk\n", n }' "$2" "$work/threads1"
  fi
}

if [ -z "$walk" ]; then
  measure ""
  exit 0
fi

per_thread >"$work/threads_before_walk"
measure " on 144 after the login"
window=""
found() { window=$(xdotool search --onlyvisible --name 'build:' 2>/dev/null | head -n1); [ -n "$window" ]; }
wait_for 30 found || fail "no program window on $DISPLAY"
# A key of the rows' key scripts as xdotool names it; "" for none.
xkey() {
  local k=$1 mods=""
  case $k in
    CA_*) mods=ctrl+alt+; k=${k#CA_} ;;
    C_*) mods=ctrl+; k=${k#C_} ;;
    A_*) mods=alt+; k=${k#A_} ;;
    S_*) mods=shift+; k=${k#S_} ;;
  esac
  case $k in
    ENTER) k=Return ;; ESC) k=Escape ;; SPACE) k=space ;; TAB) k=Tab ;;
    UP) k=Up ;; DOWN) k=Down ;; LEFT) k=Left ;; RIGHT) k=Right ;;
    PGUP) k=Prior ;; PGDN) k=Next ;; HOME) k=Home ;; END) k=End ;;
    INS) k=Insert ;; DEL) k=Delete ;; BACK) k=BackSpace ;;
    .) k=period ;;
    [A-Z]) k=$(tr A-Z a-z <<<"$k") ;;
  esac
  printf '%s%s' "$mods" "$k"
}
play() {
  local IFS=, k
  for k in $1; do
    case $k in
      - | THEN | CODE:*) ;;
      WAIT:*) sleep "$(awk -v m="${k#WAIT:}" 'BEGIN { print m / 1000 }')" ;;
      TEXT:*) xdotool type --delay 60 --window "$window" "${k#TEXT:}" ;;
      *) xdotool key --delay 60 --window "$window" "$(xkey "$k")" ;;
    esac
    sleep 0.2
  done
}
count() { log; grep -cF -- "$1" "$work/log" || true; }
on_144() { [ "$(count "[iQuoteMain] IN")" -gt "$(count "[iQuoteMain] OUT")" ]; }
# The screened-stock board and the trade-report quote screen are quote types
# of 144: once ESC left one, F3 opens it again, and its F4 goes back to the
# plain quote grid.
on_quote_type() {
  [ "$(count "[FS2MixQuo] board shown")" -gt "$(count "[FS2MixQuo] board left")" ] ||
    [ "$(count "[iTradeReportQuote] IN")" -gt "$(count "[iTradeReportQuote] OUT")" ]
}
rows=0
while IFS=$'\t' read -r code group keys_in _ _ keys_out _ keys_back _; do
  case $code in '#'* | '') continue ;; esac
  case ",$walk," in *",$group,"*) ;; *) continue ;; esac
  play "$keys_in"
  sleep 3
  play "$keys_out"
  play "$keys_back"
  for _ in 1 2 3 4 5; do
    sleep 1
    on_144 && break
    play ESC
    sleep 1
    on_144 || play F3
    sleep 1
    on_quote_type && play F4
  done
  on_144 || echo "row $code ($keys_in) did not come back to 144" >&2
  rows=$((rows + 1))
done <"$top/tests/app/every_screen.tsv"
on_144 || fail "the walk did not come back to the quote main screen"
echo "walked $rows rows of $walk"
sleep "$settle"
measure " on 144 after the walk" "$work/threads_before_walk"
