#!/usr/bin/env bash
# The run command's market started in the afternoon: the full market's test
# server started at 13:40 serves the whole day, closed, and the program,
# headless, stays through the quiet after the futures' close (13:45, the
# server at four times the pace, so that the quiet comes soon). The quote
# main screen's cells (TWQUOTE_CELL_DUMP) show every listed stock's last
# price, open and day's volume as the server's day summary gives them; the
# server answers no keep-alive and sends nothing between 13:45 and 14:00,
# and the program keeps the link all the same (its keep-alive period
# shortened by TWQUOTE_KEEPALIVE_SECONDS, so that the schedule's rounds pass
# several times): no broken link in the trace, no second session.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "past close: $1"
  [ -e "$work/cells.0" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.0" | head -n 6
  [ -e "$work/log" ] && grep -aE "WTFC|TcpManager|連線|broken" "$work/log" | tail -n 20
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

# The history the column runs share.
history_root --universe full --days 150 --minute-days 2
start_server "$server" --scenario tcp-realtime --universe full --start 13:40 --speed 4 \
  --day-summary "$work/day.sum" || fail "the test server did not start"
served=$(date +%s)
grep -q "the day before 13:40 played in memory" "$work/server.log" || fail "the server played nothing of the day"
program_data
. "$(dirname "$0")/headless_program.sh"
# The listed stocks' names to their codes, names that two stocks share left out.
"$server" --universe full --list-stocks | iconv -f CP950 -t UTF-8 -c |
  awk '$1 == "STK" { n[$5]++; c[$5] = $2 } END { for (k in n) if (n[k] == 1) print k "\t" c[k] }' >"$work/names"

export TWQUOTE_KEEPALIVE_SECONDS=2
TWQUOTE_CELL_DUMP="$work/cells" start ""
wait_for 180 opened 1 || fail "the quote main screen did not open"
sessions() { grep -c "^TCP accepted" "$work/server.log" || true; }
# In real time: 13:45 on the server's clock, then two minutes of its quiet.
wait_for 120 eval '[ $(( $(date +%s) - served )) -ge 80 ]'
before=$(sessions)
wait_for 30 traced "[iQuoteMain] IN" || true
pause 100
log
grep -qF "keep-alives unanswered: the link is broken" "$work/log" && fail "the quiet link was taken for broken"
[ "$(sessions)" = "$before" ] || fail "the program connected again in the quiet ($before sessions, then $(sessions))"
grep -q "TCP <- keep-alive" "$work/server.log" || fail "the program sent no keep-alive in the quiet"
cp "$work/cells.0" "$work/cells.shown"
stop "the stay past the close"
kill "$server_pid"
ended_within 60 "$server_pid" || fail "the test server did not end"
server_pid=""
[ -s "$work/day.sum" ] || fail "the server wrote no day summary"

# name open last total of the cells (開盤 11, 成交 4, 總量 7; hundredths) and
# of the summary for the same stocks.
iconv -f CP950 -t UTF-8 -c "$work/cells.shown" | awk -F'\t' '
  function c(v) { gsub(/[^0-9.]/, "", v); return v == "" ? "-" : int(v * 100 + 0.5) }
  NR > 1 && $1 != "" { print $1, c($11), c($4), $7 + 0 }' | sort >"$work/shown"
awk 'FILENAME == ARGV[1] { last[$1] = $3; next } FILENAME == ARGV[2] { code[$1] = $2; name[$2] = $1; next }
     $1 == "STK" && ($2 in name) && (name[$2] in last) {
       print name[$2], $4, last[name[$2]] == "-" ? "-" : $7, $8 }' \
  "$work/shown" "$work/names" "$work/day.sum" | sort >"$work/played"
[ "$(wc -l <"$work/played")" -ge 10 ] || fail "the cells show $(wc -l <"$work/played") stocks of the summary"
awk '$4 == 0 { bad = 1 } END { exit bad }' "$work/played" || fail "a stock the cells show traded nothing all day"
cmp -s "$work/shown" "$work/played" || fail "the cells do not show the day the server played:
$(diff "$work/shown" "$work/played" | head -n 12)"
echo "past close: $(wc -l <"$work/played") stocks show the whole day, the link kept through the quiet after 13:45"
