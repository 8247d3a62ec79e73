#!/usr/bin/env bash
# The market breadth and the institutional investors on the day chart,
# headless against the test quote server, over a data root mkhistory wrote
# (the breadth files HIS\MISC\ADL\1000.ADL, 4000.ADL, DATA\ADL.DAT and the
# stocks' JP\<code>.JP): A_F5, ENTER and F8 open the weighted index's day
# chart; TAB and A_S put ADL into the second box, TAB and A_T ADR into the
# third, TAB and A_U OBOS into the fourth, each drawing its lines. On 2330's
# chart (DOWN, DOWN, F8) TAB and C_D put 法人買賣超 into the second box (rising and falling
# bars) and TAB and C_W 法人累計 into the third (its line). A start over
# a data root without those stores names them in its trace. The frames are
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

days=150
data=$work/data
mkdir -p "$data" "$work/frames"
"$mkhistory" --data "$data" --universe small --days "$days" --minute-days 1 >"$work/mkhistory.log" 2>&1 ||
  fail "mkhistory failed: $(tail -c 600 "$work/mkhistory.log")"
[ -s "$data/HIS/MISC/ADL/1000.ADL" ] && [ -s "$data/DATA/ADL.DAT" ] || fail "mkhistory wrote no breadth files"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
pixels() {
  convert "$work/$3.png" -crop "$2" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}
kept() { cp "$work/frames/screen0.png" "$work/$1.png" && convert "$work/$1.png" info: >/dev/null 2>&1; }
# The plots of boxes 2-4 (left of the value scale).
boxes="540x90+90+318 540x90+90+410 540x90+90+502"

# The first start restarts on the server's name table.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"
log
grep -qF "[Tek] breadth" "$work/log" && fail "a data root with the breadth files: $(grep -F "[Tek] breadth" "$work/log")"
grep -qF "[Tek] institutional store missing" "$work/log" && fail "a data root with the JP files says they are missing"

# The box charts of a day chart in SYSTEM\TEK.INI (its [日  線] section).
boxes_held() { iconv -f CP950 -t UTF-8 -c "$data/SYSTEM/TEK.INI" | tr -d '\r' | grep -E '^視窗_[0-9]=' | sort | tr '\n' ' '; }
# The quote main screen's first rows are the listed stocks until A_F5
# (remembered) shows the indexes: 2330 first. Each chart run starts
# without TEK.INI, in the first box (the box and the boxes' charts are kept).
rm -f "$data/SYSTEM/TEK.INI"
start DOWN,DOWN,F8,TAB,C_D,TAB,C_W
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
wait_for 30 traced "[keys] C_W" || fail "the keys did not reach 2330's day chart"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of 2330's chart after its keys"
bars() {
  kept institutional_charts || return 1
  local box=${boxes%% *} line_box rising falling total
  rising=$(pixels "#A07000" "$box" institutional_charts)
  falling=$(pixels "#A0A0A0" "$box" institutional_charts)
  line_box=$(cut -d' ' -f2 <<<"$boxes")
  total=$(pixels "#FFFF00" "$line_box" institutional_charts)
  report="法人買賣超 $rising rising and $falling falling bar pixels, 法人累計 $total line pixels"
  [ "$rising" -ge 100 ] && [ "$falling" -ge 100 ] && [ "$total" -ge 150 ]
}
wait_for 12 bars || fail "the institutional charts: $report"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/institutional_charts.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the institutional charts"
[ "$(boxes_held)" = "視窗_2=58 視窗_3=78 " ] || fail "2330's chart keeps the boxes $(boxes_held)"

# The first lines of ADL, ADR and OBOS are yellow (colour 14).
rm -f "$data/SYSTEM/TEK.INI"
start A_F5,ENTER,F8,TAB,A_S,TAB,A_T,TAB,A_U
wait_for 150 traced "[Tek] 日線 IN 1000" || fail "F8 on the weighted index's tick chart did not open its day chart"
wait_for 30 traced "[keys] A_U" || fail "the keys did not reach the weighted index's day chart"
# A frame drawn after the last key (the index's live bar keeps drawing).
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the weighted index's chart after its keys"
report=""
lines() {
  kept breadth_charts || return 1
  report=""
  local box n
  for box in $boxes; do
    n=$(pixels "#FFFF00" "$box" breadth_charts)
    report="$report $box: $n;"
    [ "$n" -ge 150 ] || return 1
  done
}
wait_for 12 lines || fail "the breadth charts' lines (yellow pixels per box):$report"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/breadth_charts.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the breadth charts"
[ "$(boxes_held)" = "視窗_2=26 視窗_3=27 視窗_4=28 " ] || fail "the weighted index's chart keeps the boxes $(boxes_held)"

# Without the stores: the trace names them.
rm -rf "$data/HIS/MISC/ADL" "$data/DATA/ADL.DAT" "$data/DATA/OTCADL.DAT" "$data/JP"
start ""
wait_for 120 traced "[Tek] institutional store missing" || fail "without the JP files the start trace does not name them"
# The start goes on to the quote main screen before it is ended (a TERM in
# its first second is not answered).
wait_for 120 traced "[iQuoteMain] IN" || fail "the start without the stores did not reach the quote main screen"
stop "the start without the stores"
log
grep -qF '[Tek] breadth stores missing: HIS\MISC\ADL\1000.ADL, HIS\MISC\ADL\4000.ADL, DATA\ADL.DAT, DATA\OTCADL.DAT' \
  "$work/log" || fail "without the breadth files the start trace does not name them"
echo "breadth charts: ADL, ADR and OBOS of 1000 and 法人買賣超 and 法人累計 of 2330 drawn;$report the missing stores traced"
