#!/usr/bin/env bash
# The minute chart (F9), headless against the test quote server, over a data
# root whose five-minute histories mkhistory wrote: on the quote main screen
# the cursor goes to 2330 and F9 opens its five-minute chart; then the index
# block (Alt+F5) and F9 on its first row open the TAIEX's (1000), whose
# today's bars come from the index kernel's minute stream; then those of the
# sector index 水泥類 (M_010303), F9 on its row of the index block, the last
# bar following the sector's ticks after the chart's first poll. Once the
# commodity has traded a while (the simulated clock from 09:00 at 120 times
# its pace) the server is stopped; when the program ends, the screen says it
# held the history's two days of bars and today's bars up to the last trade,
# whose close is the kernel's last price. The charts' frames are kept as PNG
# (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
ddeclient=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 30 --minute-days 2
. "$(dirname "$0")/headless_program.sh"

# chart KEYS CODE NAME: the run over one commodity.
chart() {
local keys=$1 code=$2 name=$3
start_server "$server" --scenario tcp-realtime --start 09:00 --speed 120 || fail "the test server did not start"
program_data
# The run's first day: the last bar is of it or of the day the bars are
# checked (a run may cross midnight).
first_day=${run_ymd:4}
start "$keys"
wait_for 150 traced "[Tek] 分線 IN $code 五分線" || fail "F9 did not open the five-minute chart of $code"
"$ddeclient" --socket "$work/dde.sock" --count 20 "$code" TRADE >"$work/dde.out" 2>&1 || fail "$code did not trade"
now=$(date +%s)
kept() { fresh "$now" && keep_frame "$name"; }
wait_for 30 kept || fail "no frame of the minute chart of $code after the trades"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$name.png" "$TQ_SNAPSHOT_DIR/" || true
stop_server
# The program decodes what the server sent before it ended: no kernel holds
# a packet unread, and the last price is the one that stays for a second
# (five looks in a row, each with the queues empty).
same=0
last_seen=""
settled() {
  local v
  v=$("$ddeclient" --socket "$work/dde.sock" --count 1 "$code" TRADE 2>/dev/null | tr '\n' ' ')
  if [ -n "$v" ] && [ "$v" = "$last_seen" ]; then same=$((same + 1)); else same=0; fi
  last_seen=$v
  kernels_drained || same=0
  [ "$same" -ge 5 ]
}
wait_for 60 settled || fail "the last price of $code did not settle"
price=$(awk '{for (i = 1; i < NF; ++i) if ($i == "TRADE") print $(i + 1)}' <<<"$last_seen")
# The kernel holds the last trade; the chart takes its ticks in on its next
# pass after the tick store's next merge (each kernel pass, at most 200 ms
# apart when the market is still), and says its bars only when it closes: a
# second gives it those passes, as a trader watching the chart would wait.
# (The server's stop sends the rest of the round under way and lets its
# queued frames go out whole, so the last price never comes without the
# volume packet that makes its tick.)
settle 1

stop
log
line=$(grep -F "[Tek] 分線 $code K線數[" "$work/log" | tail -n 1)
[ -n "$line" ] || fail "the minute chart of $code did not say its bars"
bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
last=$(sed 's/.*最後日期\[\([^]]*\)\].*/\1/' <<<"$line")
close=$(sed 's/.*最後收盤\[\([^]]*\)\].*/\1/' <<<"$line")
# Two history days of 54 bars, then today's from 09:05 on (the server plays
# two simulated minutes a second, the commodity trading through several slots).
[ "$bars" -ge $((2 * 54 + 2)) ] || fail "the minute chart held $bars bars of $code"
[ "${last%% *}" = "$first_day" ] || fail "the minute chart's last bar of $code is of $last, not of today"
awk -v a="$close" -v b="$price" 'BEGIN {exit !(a - b < 0.005 && b - a < 0.005)}' ||
  fail "the last bar of $code closes at $close, the last trade was at $price"
echo "minute chart: $bars bars of $code, the last at $last closing at $close"
}

# The keys reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
chart DOWN,DOWN,F9 2330 minute_chart
# The index block's first row is the TAIEX.
chart "WAIT:$(scaled 3000),A_F5,F9" 1000 index_minute_chart
# The index block's second row is the first listed sector, 水泥類.
chart "WAIT:$(scaled 3000),A_F5,DOWN,F9" M_010303 sector_minute_chart
