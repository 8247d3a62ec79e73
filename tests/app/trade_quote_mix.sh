#!/usr/bin/env bash
# The trade-report comprehensive screen (code 377), headless against the
# test quote server's tcp-realtime scenario with its trade reports: X on
# the quote main screen opens it over user list 0 (USERST0.DAT, four listed
# stocks): the grid shows the 16 default columns with the stocks' live
# quotes, the alert pane the demo account's reports that the program's own
# receiver takes (newest at the top, futures times as hh:mm:ss), the news
# pane the served headlines; leaving writes TDQSCRN.DAT; S sorts by the
# last price and ESC leads to the start screen 101. The frame is kept as
# PNG (copied to $TQ_SNAPSHOT_DIR).
# Every wait is on what the program shows (its trace, its cell dump).
set -euo pipefail
bin=$1
server=$2
mklistfile=$3
work=$(mktemp -d)
fail() {
  echo "trade quote mix: $1 ($work)"
  [ -e "$work/cells.tdquo" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.tdquo" | head -n 60
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
needs convert
# The program's receiver on a port of this run's (other runs may hold the
# back office's usual one).
export TWQUOTE_DEAL_PORT=$((RANDOM % 20000 + 20000))
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 --trade-reports 1234 \
  --trade-report-port "$TWQUOTE_DEAL_PORT" || fail "the test server did not start"
program_data USED_DEAL=Y IPX_DEAL=Y AUTO_READ_DEAL=Y
mkdir -p "$data/FFFFFFFF"
printf '\001\000%s' 00001234 >"$data/FFFFFFFF/ACCOUNT.SAV"
. "$(dirname "$0")/quote_screen_runs.sh"

first_start
# The first run saved the watched accounts as it found them: the demo account again.
printf '\001\000%s' 00001234 >"$data/FFFFFFFF/ACCOUNT.SAV"
"$mklistfile" "$data" "USERST0.DAT=0:1101,0:2317,0:2330,0:2603" || fail "the list file was not written"

# The dump as UTF-8: "[grid] LIST sort KEY", the headers, a row a line,
# then "[reports]" and "[news]" with their lines.
mix() { iconv -f CP950 -t UTF-8 -c "$work/cells.tdquo" 2>/dev/null || true; }
part() { mix | awk -v p="[$1]" '/^\[/ { on = index($0, p) == 1; next } on'; }
grid_rows() { mix | awk '/^\[grid\]/ { g = 1; h = 1; next } /^\[/ { g = 0 } g && h { h = 0; next } g'; }
headers() { mix | sed -n 2p; }
# Four rows, each with a last price (成交, the fourth field after the name).
live_rows() { [ "$(grid_rows | awk -F'\t' '$4 ~ /[0-9]/' | wc -l)" -eq 4 ]; }
reports() { [ "$(part reports | grep -c .)" -ge 1 ]; }
# A stock report ends with ";code", a futures or option report with a blank.
stock_report() { part reports | grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2} 0*1234 .*;[0-9]+$'; }
futures_report() { part reports | grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2} 0*1234 .* $'; }
news() { [ "$(part news | grep -c .)" -ge 2 ]; }

run "X"
wait_for 150 traced "[成交回報綜合畫面] USERST0.DAT 商品[4]筆" || fail "X did not open 377 over list 0 with its four stocks"
wait_for 60 live_rows || fail "the grid does not show the four stocks live"
[ "$(headers)" = "$(printf '成交回報綜合畫面\t買進\t賣出\t成交\t漲跌\t總量\t現量\t內盤\t外盤\t開盤\t最高\t最低\t停板量\t參考\t代碼\t漲停\t跌停')" ] ||
  fail "the grid's columns are not the 16 defaults: $(headers)"
[ "$(grid_rows | cut -f1 | tr '\n' ' ')" = "台泥 鴻海 台積電 長榮 " ] || fail "the rows are not list 0 in its order"
wait_for 180 reports || fail "the alert pane shows no trade report of the demo account"
wait_for 180 stock_report || fail "no stock report with its time, account, name and code"
wait_for 180 futures_report || fail "no futures report with its time as hh:mm:ss"
part reports | grep -q -- '--:--:--' && fail "a report's time did not read"
wait_for 120 news || fail "the news pane shows no served headline"
snapshot trade_quote_mix
stop "377"
[ -s "$data/SYSTEM/01/TDQSCRN.DAT" ] || fail "leaving 377 did not write TDQSCRN.DAT"

# S sorts by the last price, highest first; ESC then leaves to the start
# screen with the sort key kept.
run "X,S,ESC"
wait_for 150 traced "[成交回報綜合畫面] 離開[101] 排序[成交價]" || fail "S and ESC did not sort by the last price and leave 377 for 101"
stop "S and ESC on 377"
echo "trade quote mix: X opened 377 over list 0 live with the demo account's reports and the served headlines; S sorted by price; ESC left it for 101"
