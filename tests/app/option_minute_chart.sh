#!/usr/bin/env bash
# An option series' minute chart, headless against the test quote server,
# over a data root whose option minute histories mkhistory wrote: Alt+L and
# the first series open the option quotation screen 431, ENTER the tick
# chart of the strike's call, F9 its five-minute chart. The chart holds the
# history's two days of bars (60 a day over the futures' session) and
# today's, in the option's own price units: the history's last close and
# today's last close are of one size (a tenfold slip in the decimals shows
# at once). The frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 30 --minute-days 2
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

# The keys wait a moment for the session's first packets (the option list).
# The chart holds the screen still once drawn: any frame after it is its own.
now=$(( $(date +%s) - 1 ))
start "WAIT:$(scaled 3000),A_L,DOWN,ENTER,ENTER,F9"
wait_for 150 traced "[iOptionQuotation] IN" || fail "Alt+L did not open the option screen"
wait_for 60 traced "[iOptionTickChart] IN" || fail "ENTER on the option screen did not open the strike's tick chart"
wait_for 60 traced "[Tek] 分線 IN " || fail "F9 on the option tick chart did not open the series' minute chart"
wait_for 30 fresh "$now" || fail "no frame of the option minute chart"
settle 2
wait_for 30 keep_frame option_minute_chart || fail "the frame of the option minute chart does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/option_minute_chart.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the option minute chart"
log
line=$(grep -F "[Tek] 分線 " "$work/log" | grep -F "K線數[" | tail -n 1)
[ -n "$line" ] || fail "the option minute chart did not say its bars"
bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
close=$(sed 's/.*最後收盤\[\([^]]*\)\].*/\1/' <<<"$line")
history=$(sed 's/.*歷史末收盤\[\([^]]*\)\].*/\1/' <<<"$line")
[ "$bars" -ge 120 ] || fail "the option minute chart held $bars bars: $line"
awk -v a="$close" -v b="$history" 'BEGIN {exit !(b > 0 && a / b < 2 && b / a < 2)}' ||
  fail "today's close $close and the history's last close $history are not of one size: $line"
echo "option minute chart: $bars bars, the history's last close $history, today's $close"
