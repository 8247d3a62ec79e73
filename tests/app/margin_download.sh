#!/usr/bin/env bash
# The margin and lending kind from the history download screen (code 115),
# headless against the test quote server past the close, into a data root
# mkhistory prepared: ESC, H and ENTER on 每日電傳 with only 融資融券 chosen
# download today's margin and lending files and convert them: the kind's
# conversion ends, 2330's margin ring and the lending store hold today.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
# Past the close at once: the kind needs no trades of the day.
start_server "$server" --scenario tcp-realtime --start 13:35 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

today=$run_day
# 更改設定, SPACE drops 技術分析 (row 0), 融資融券 (row 1) stays, SPACE drops
# the other chosen rows (2-15, 17 and 18); ESC stores the choices and goes
# back to the actions, UP and ENTER run 每日電傳.
rows=",SPACE,DOWN"
for _ in $(seq 14); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN,DOWN,SPACE,DOWN,SPACE"
start "ESC,H,DOWN,ENTER${rows},ESC,UP,ENTER"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 300 traced "[融資融券]轉檔完畢" || fail "the margin and lending conversion did not end"
log
grep -qF "request code 134 days $today-$today" "$work/server.log" || fail "the server was not asked for today's margin files"
grep -qF "request code 132 " "$work/server.log" && fail "技術分析 was downloaded though not chosen"
[ -f "$data/HIS/OOW/OIBro.DB" ] || fail "no lending store"
# The store's column names are the program's Big5 texts.
big5() { printf '%s' "$1" | iconv -f UTF-8 -t CP950; }
needs sqlite3
q() { sqlite3 -cmd ".timeout 30000" "$data/HIS/OOW/OIBro.DB" "$(big5 "$1")" || fail "sqlite3 could not read OIBro.DB: $1"; }
rows=$(q "select count(*) from OIBorrow_Table where [日期]=$today and [商品代碼]='2330'")
[ "$rows" = 1 ] || fail "the lending store has no row of 2330 for today ($rows)"
trades=$(q "select count(*) from OIDayTrade_Table where [日期]=$today and [商品代碼]='2330'")
[ "$trades" = 1 ] || fail "the lending store has no day-trade row of 2330 for today"
names=$(q "select count(*) from sqlite_master where name in ('OIBorrow_Table', 'OIDayTrade_Table', 'DBInfo', 'IndexStockId', 'ID_DATE')")
[ "$names" = 5 ] || fail "the lending store lacks a table or index ($names of 5)"
info=$(q "select MaxDate from DBInfo where Version=1")
[ "$info" = "$today" ] || fail "DBInfo's newest day is not today ($info)"
# 2330's margin ring: its header's newest day (bytes 4-5) is today.
newest=$(od -An -t d2 -j 4 -N 2 "$data/YLOAN/2330.TOI" | tr -d ' ')
[ "$newest" = "$today" ] || fail "2330's margin ring ends on $newest, not today ($today)"
stop "the download"
echo "margin download: today ($today) downloaded and converted from screen 115"
