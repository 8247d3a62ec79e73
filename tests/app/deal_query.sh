#!/usr/bin/env bash
# The deal query 371 and the futures query 374 over the demo account's
# DEALDATA\00001234.DAT that mkhistory writes (the test back office's day
# of orders and deals), headless against the test quote server with
# "NONPASSWORD" = Y: T on 144 opens 371, the account 1234 and ENTER query
# it: its rows (an order filled at two prices, a quantity change, a part
# cancel, a deal without its order) with the live prices of their stocks;
# A_W opens the statistics window, ESC closes it; F11 and ENTER query the
# futures and options reports of the same file; C_F12 and ENTER the margin
# balances of the BKOFFICE files mkhistory writes, A_F12 and ENTER the
# depository balances, A_F11 and ENTER the combined query.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 30 --minute-days 1
[ "$(stat -c %s "$data/DEALDATA/00001234.DAT")" -eq $((14 * 545)) ] || fail "mkhistory wrote no DEALDATA file of 00001234"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data USED_DEAL=Y INQUIRE_DEAL=Y INQUIRE_CASH=Y INQUIRE_GHR=Y NONPASSWORD=Y

. "$(dirname "$0")/headless_program.sh"
# The first start restarts on the server's name table.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"

start "T,1,2,3,4,ENTER,A_W,TAB,ESC,F11,ENTER,C_F12,ENTER,A_F12,ENTER,A_F11,ENTER"
wait_for 120 traced "[TdMainScreen] 成交回報查詢系統" || fail "T did not open the deal query"
# Seven rows: the order at its first price and its second, the change's
# two, the cancel's two, the deal without an order; bought 3 lots of the
# first stock, sold 3 of the second and 2 of the third.
wait_for 60 traced "[TdDeal] 00001234: 7 rows, 7 on the page, 買進:" || fail "the deal query showed no rows of 00001234"
wait_for 60 traced "[TdDeal] live prices: 4 on the page" || fail "the deal query drew no live prices"
wait_for 60 traced "[TdDeal] statistics: 3 stocks, 4 orders" || fail "A_W did not open the statistics window"
wait_for 60 traced "[TdFuture] 00001234: 3 reports, 2 lines" || fail "F11 did not query the futures reports"
# Two purchases and a short sale, the ratio 0015000 of CUSTRATE.DAT.
wait_for 60 traced "[TdLoan] 00001234: 3 rows, 維持率:150.00" || fail "C_F12 did not query the margin balances"
wait_for 60 traced "[TdKeep] 00001234: " || fail "A_F12 did not query the depository balances"
wait_for 60 traced "[TdCombo] 00001234: " || fail "A_F11 did not run the combined query"
grep -F "[TdCombo] 00001234: " "$work/log" | grep -qF "整戶維持率:150.00" || fail "the combined query read no ratio"
log
totals=$(grep -F "[TdDeal] 00001234: 7 rows" "$work/log" | tail -n 1 | sed 's/.*買進:/買進:/')
keep=$(grep -F "[TdKeep] 00001234: " "$work/log" | tail -n 1 | sed 's/.*00001234: //')
combo=$(grep -F "[TdCombo] 00001234: " "$work/log" | tail -n 1 | sed 's/.*00001234: //')
stop "the deal, futures and balance queries"
echo "deal_query: 7 rows of 00001234 ($totals), live prices, statistics; 374: 3 reports in 2 lines; 372: 3 rows, 維持率:150.00; 373: $keep; 375: $combo"
