#!/usr/bin/env bash
# The day chart's period keys end to end, headless against the test quote
# server over mkhistory's day histories: F8 on 2330 opens its day chart, A_2
# stores weeks in the task's TEK.INI and the chart comes again with week
# bars (about a fifth of the days), F4 goes back to the quote main screen.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

days=150
history_root --days "$days" --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# The keys reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電, 長榮.
start DOWN,DOWN,F8,A_2,F4
passes() { log; grep -cF "[Tek] 日線 2330 K線數[" "$work/log" || true; }
two_passes() { [ "$(passes)" -ge 2 ]; }
wait_for 150 two_passes || fail "F8 then A_2 on 2330 did not show its day chart twice"
back() { log; [ "$(grep -cF "[iQuoteMain] IN" "$work/log")" -ge 2 ]; }
wait_for 60 back || fail "F4 on the week chart did not bring back the quote main screen"
stop
log
bars() { grep -F "[Tek] 日線 2330 K線數[" "$work/log" | sed -n "${1}p" | sed 's/.*K線數\[\([0-9]*\)\].*/\1/'; }
daily=$(bars 1)
weekly=$(bars 2)
[ "$daily" -ge "$days" ] || fail "the first pass held $daily bars, not the history's $days days"
[ "$weekly" -ge $((days / 5)) ] && [ "$weekly" -le $((days / 5 + 2)) ] ||
  fail "the week chart held $weekly bars for $days days"
tek=$(find "$data" -name TEK.INI | head -n 1)
[ -n "$tek" ] || fail "no TEK.INI in the data folder"
iconv -f CP950 -t UTF-8 -c "$tek" | tr -d '\r' | grep -x "日線類別=1" >/dev/null || fail "TEK.INI does not hold 日線類別=1"
echo "day chart periods: $daily day bars, then $weekly week bars of 2330 (日線類別=1), F4 back to 144"
