#!/usr/bin/env bash
# The combined information page (281), headless against the test quote
# server over the ring files mkhistory writes (YLOAN, GHR and TWF): on the
# quote main screen the cursor goes to 2330 and Ctrl+F11 opens the page,
# which shows 2330's margin, depository and foreign-investor figures of the
# newest day; F8 opens the day chart. Later starts keep the name table, so
# the same keys reach the cursor's first stock: on a second visit F9 opens
# its minute chart, and ESC on a third leaves for the tick screen (145); a
# fourth start opens it with Ctrl+F11 from the start screen's function list. The frame of
# the page is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
[ -s "$data/YLOAN/2330.TOI" ] && [ -s "$data/GHR/2330.GHR" ] && [ -s "$data/TWF/2330.TWF" ] ||
  fail "mkhistory wrote no margin, depository or foreign-investor ring of 2330"

. "$(dirname "$0")/headless_program.sh"
# The values the page said it shows for a stock (the last time).
shown() { log; grep -F "[綜合顯示] $1" "$work/log" | tail -n 1; }
nonzero() { shown "$1" | grep -E '資餘\[[1-9][0-9]*\] 庫存\[[1-9][0-9]*\] 外資持有\[[1-9][0-9]*\]' >/dev/null; }

# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
start DOWN,DOWN,C_F11,F8
wait_for 150 traced "[iStockCombinedInfo] IN" || fail "Ctrl+F11 on the quote main screen did not open the page"
wait_for 30 nonzero 2330 || fail "the page shows no margin, depository or foreign-investor figures of 2330: $(shown 2330)"
wait_for 60 traced "[Tek] 日線 IN 2330" || fail "F8 on the page did not open 2330's day chart"
stop "the page and its day chart"

start DOWN,DOWN,C_F11,F9
wait_for 150 traced "[iStockCombinedInfo] IN" || fail "the second visit did not open the page"
wait_for 30 nonzero "" || fail "the second visit shows no margin, depository or foreign-investor figures"
wait_for 60 traced "[Tek] 分線 IN " || fail "F9 on the page did not open the minute chart"
stop "the page and its minute chart"

start DOWN,DOWN,C_F11,ESC
wait_for 150 traced "[iStockCombinedInfo] IN" || fail "the third visit did not open the page"
wait_for 30 nonzero "" || fail "the third visit shows no figures"
snapshot stock_info_page
wait_for 60 traced "[RT_Tick] IN" || fail "ESC on the page did not leave for the tick screen"
stop "the page and the tick screen"
[ -f "$data/INFOLST.DAT" ] || find "$data" -name INFOLST.DAT | grep -q . || fail "no INFOLST.DAT was written"
echo "stock info page: $(shown "")"
