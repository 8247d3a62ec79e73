#!/usr/bin/env bash
# The multi-chart layout (Ctrl+F6), headless against the test quote server,
# over a data root whose day histories mkhistory wrote: on the quote main
# screen the cursor goes to 2330 and Ctrl+F6 opens two day charts of it, the
# upper and the lower half of the screen. Once 2330 trades, a frame shows
# candles in both halves; when the program ends, both panes say they held
# the history's days of 2330 and today's bar. The frame is kept as PNG
# (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
ddeclient=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

days=120
history_root --days "$days" --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame multi_chart; }
# The pixels of one colour in a crop of the frame.
pixels() {
  convert "$work/multi_chart.png" -crop "$2" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}

# The keys reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
start DOWN,DOWN,C_F6
wait_for 150 traced "[Tek] 多圖 IN 2 172:2330 172:2330" || fail "Ctrl+F6 on 2330 did not open two day charts of it"
"$ddeclient" --socket "$work/dde.sock" --count 2 2330 VOLUME >"$work/dde.out" 2>&1 || fail "2330 did not trade"
now=$(date +%s)
size() { convert "$work/multi_chart.png" -format "%w %h" info:; }
both() {
  fresh "$now" && kept || return 1
  read -r w h < <(size)
  half=$((h / 2))
  upper=$(pixels "#FF0000" "${w}x${half}+0+0")
  lower=$(pixels "#FF0000" "${w}x${half}+0+${half}")
  [ "$upper" -ge 100 ] && [ "$lower" -ge 100 ]
}
upper=0
lower=0
wait_for 30 both || fail "the upper half has $upper and the lower half $lower red candle pixels"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/multi_chart.png" "$TQ_SNAPSHOT_DIR/" || true

stop
log
n=$(grep -cF "[Tek] 多圖 2330 K線數[$((days + 1))]" "$work/log" || true)
[ "$n" -ge 2 ] || fail "the panes did not both say $((days + 1)) bars of 2330: $(grep -F '[Tek] 多圖' "$work/log" | tail -n 3)"
echo "multi chart: two panes of 2330 with $((days + 1)) bars, $upper and $lower red candle pixels"
