#!/usr/bin/env bash
# The comparison and futures book charts on the index futures' day chart,
# headless against the test quote server over a data root mkhistory wrote:
# A_F2 on the quote main screen, the cursor to 台指近 (below the spot row
# 台指現 and the three months) and F8 open the chart of 7000A; TAB and A_D
# put 期貨線 into the second box (the contract's closes in yellow, those of
# the spot commodity "7000" its code names, the weighted index, in green),
# TAB and HIDE_KEY_STRENGTHINDEX 強度線 into the third (flat at 0: 7000A is
# its own index future, so its premium less the index future's is 0), TAB and
# HIDE_KEY_OPT_FC_OI_NUM 外選口 (the foreign investors' net open interest in
# the index options, from the FuOpJP.JP rows mkhistory writes) into the
# fourth, a yellow line (the boxes' default KD and RSI lines are yellow too,
# so TEK.INI must keep the chosen ids). First, on 2330's day chart,
# HIDE_KEY_INDEX_R 指數R and HIDE_KEY_WEIGHT_R 金額R go into the second and
# third boxes and TEK.INI keeps them. The frames are kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set). Last, the minute chart of 台指近 holds 買賣差,
# 買賣筆 and 均買賣.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --universe small --days 120 --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
pixels() {
  convert "$work/$3.png" -crop "$2" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}
# The box charts of a day chart in SYSTEM\TEK.INI (its [日  線] section).
boxes_held() { iconv -f CP950 -t UTF-8 -c "$data/SYSTEM/TEK.INI" | tr -d '\r' | grep -E '^視窗_[0-9]=' | sort | tr '\n' ' '; }
kept() { cp "$work/frames/screen0.png" "$work/$1.png" && convert "$work/$1.png" info: >/dev/null 2>&1; }
second_box=540x90+90+318
third_box=540x90+90+410
fourth_box=540x90+90+502

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"

# The quote main screen lists the listed stocks first (2330 after two rows)
# until A_F2 (remembered) shows the futures; each run starts without
# TEK.INI, in the first box.
rm -f "$data/SYSTEM/TEK.INI"
start DOWN,DOWN,F8,TAB,HIDE_KEY_INDEX_R,TAB,HIDE_KEY_WEIGHT_R
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
wait_for 30 traced "[keys] HIDE_KEY_WEIGHT_R" || fail "the keys did not reach 2330's day chart"
settle 2
# A stock's document has no second-volume flag (only weighted sectors do), so
# both ratios are 0 there: the boxes hold the two charts, flat.
wait_for 30 kept index_ratio_charts || fail "the frame of 2330's chart does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/index_ratio_charts.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the ratio charts"
[ "$(boxes_held)" = "視窗_2=62 視窗_3=63 " ] || fail "2330's chart keeps the boxes $(boxes_held)"
echo "comparison charts: 2330 keeps 指數R and 金額R in its boxes"

rm -f "$data/SYSTEM/TEK.INI"
start A_F2,DOWN,DOWN,DOWN,DOWN,F8,TAB,A_D,TAB,HIDE_KEY_STRENGTHINDEX,TAB,HIDE_KEY_OPT_FC_OI_NUM
wait_for 150 traced "[Tek] 日線 IN 7000A" || fail "F8 on 台指近 did not open the chart of 7000A"
wait_for 30 traced "[keys] HIDE_KEY_OPT_FC_OI_NUM" || fail "the keys did not reach 7000A's day chart"
settle 2
report=""
lines() {
  kept comparison_charts || return 1
  local yellow green
  yellow=$(pixels "#FFFF00" "$second_box" comparison_charts)
  green=$(pixels "#00FF00" "$second_box" comparison_charts)
  option=$(pixels "#FFFF00" "$fourth_box" comparison_charts)
  report="期貨線: $yellow yellow, $green green; 外選口: $option yellow"
  [ "$yellow" -ge 100 ] && [ "$green" -ge 100 ] && [ "$option" -ge 100 ]
}
wait_for 40 lines || fail "the boxes: $report"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/comparison_charts.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the comparison charts"
[ "$(boxes_held)" = "視窗_2=82 視窗_3=84 視窗_4=91 " ] || fail "7000A's chart keeps the boxes $(boxes_held)"
echo "comparison charts: 7000A, $report"


# The futures book statistics of the minute chart: F9 on 台指近, then TAB and
# HIDE_KEY_FUT_BS_ORDER 買賣差, HIDE_KEY_FUT_BS_QUANTITY 買賣筆 and
# HIDE_KEY_FUT_BS_AVG 均買賣 in the second to fourth boxes and TEK.INI keeps
# them. Their figures come from today's bars (the order counts of the day);
# the history's bars carry none.
rm -f "$data/SYSTEM/TEK.INI"
start A_F2,DOWN,DOWN,DOWN,DOWN,F9,TAB,HIDE_KEY_FUT_BS_ORDER,TAB,HIDE_KEY_FUT_BS_QUANTITY,TAB,HIDE_KEY_FUT_BS_AVG
wait_for 150 traced "[Tek] 分線 IN 7000A" || fail "F9 on 台指近 did not open the minute chart of 7000A"
wait_for 30 traced "[keys] HIDE_KEY_FUT_BS_AVG" || fail "the keys did not reach 7000A's minute chart"
settle 2
wait_for 30 kept futures_book_charts || fail "the frame of 7000A's minute chart does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/futures_book_charts.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the futures book charts"
[ "$(boxes_held)" = "視窗_2=96 視窗_3=97 視窗_4=98 " ] || fail "7000A's minute chart keeps the boxes $(boxes_held)"
echo "comparison charts: 7000A's minute chart keeps 買賣差, 買賣筆 and 均買賣 in its boxes"
