#!/usr/bin/env bash
# The futures large-trader table (441 B) and the futures institutional
# investors screen (441 C), headless against the test quote server, over a
# data root mkhistory wrote (the large-trader store HIS\MISC\TJP\TOPJP and
# FuOpJP.JP of the index futures): on the start screen's function menu J,
# then B, A (期貨商品) and ENTER on the date dialog's day show a day of the
# large traders, LEFT and RIGHT step through the days with data; then J, C
# and ENTER show a day of the groups' futures, LEFT the day before.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
[ -f "$data/HIS/MISC/TJP/TOPJP" ] || fail "mkhistory wrote no large-trader store"
[ -f "$data/HIS/MISC/FOQ/FuOpJP.JP" ] || fail "mkhistory wrote no FuOpJP.JP"

. "$(dirname "$0")/headless_program.sh"
# The first start restarts its cycle on the server's name table; the tables
# list the futures products of the kernels the second start loads.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品" || fail "the first start did not reach the quote main screen"
stop "the first start"
start "C_F9,ESC,J,B,A,ENTER,LEFT,LEFT,RIGHT,ESC,J,C,ENTER,LEFT"
wait_for 100 traced "[iFuturesLargeTraderTable] IN" || fail "J, B did not open the futures large-trader table"
wait_for 60 traced "[大額交易人未沖銷部位表] 類別[0]" || fail "the large-trader table showed no day"
wait_for 60 traced "[iFuturesInstitutionalScreen] IN" || fail "J, C did not open the futures institutional screen"
wait_for 60 traced "[期貨三大法人] 類別[0]" || fail "the futures institutional screen showed no day"
settle 3
log
days=$(grep -F "[大額交易人未沖銷部位表] 類別[0]" "$work/log" | sed 's/.*日期\[\([^]]*\)\].*/\1/' | tr '\n' ' ')
set -- $days
[ $# -ge 4 ] || fail "the large-trader table showed $# days: $days"
[ "$1" != "$2" ] && [ "$2" != "$3" ] || fail "LEFT did not step to earlier days: $days"
[ "$4" = "$2" ] || fail "RIGHT did not step back to the day before: $days"
products=$(grep -F "[大額交易人未沖銷部位表] 類別[0]" "$work/log" | head -n 1 | sed 's/.*商品\[\([0-9]*\)\].*/\1/')
[ "$products" -ge 1 ] || fail "the large-trader table listed no futures product"
fdays=$(grep -F "[期貨三大法人] 類別[0]" "$work/log" | sed 's/.*日期\[\([^]]*\)\] 商品\[\([0-9]*\)\].*/\1:\2/' | tr '\n' ' ')
set -- $fdays
[ $# -ge 2 ] && [ "$1" != "$2" ] || fail "the futures institutional screen did not step: $fdays"
[ "${1#*:}" -ge 2 ] || fail "the futures institutional screen has ${1#*:} products (the small universe plays two)"
stop "the futures tables"
echo "futures tables: large-trader days $days($products products), institutional days $fdays"
