#!/usr/bin/env bash
# The foreign investor table (code 231), headless against the test quote
# server, over a data root mkhistory wrote (the foreign-holdings ring files
# TWF\<code>.TWF and the reason sample TWFSTAT.TXT): on the start screen's
# function menu C opens it, A (上市股票) and a range of 2330's ring days
# compute the listed stocks' rows into the range's result file; Ctrl+F1
# shows TWFSTAT.TXT. (The text viewer polls the keys, which the key script
# does not feed, so the run ends there.)
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
[ -f "$data/TWFSTAT.TXT" ] || fail "mkhistory wrote no TWFSTAT.TXT"

. "$(dirname "$0")/headless_program.sh"
up8=UP,UP,UP,UP,UP,UP,UP,UP
start "C_F9,ESC,C,A,$up8,ENTER,${up8//UP/DOWN},ENTER,C_F1"
wait_for 150 traced "[iForeignInvestorTable] IN" || fail "C on the function menu did not open the foreign investor table"
wait_for 60 traced "[外資分析] 種類0 筆數" || fail "the table computed no rows of the listed stocks"
wait_for 60 traced "[外資分析] 與前日異動原因說明 TWFSTAT.TXT" || fail "Ctrl+F1 did not show TWFSTAT.TXT"
log
rows=$(grep -F "[外資分析] 種類0 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the table has $rows rows"
ls "$data/TWF/"*.TBX >/dev/null 2>&1 || fail "no result file of the range in TWF"
stop "the table"
echo "foreign investor table: $rows listed rows, TWFSTAT.TXT shown"
