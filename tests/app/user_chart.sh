#!/usr/bin/env bash
# The user-defined indicator chart, headless against the test quote server,
# over a data root whose day histories mkhistory wrote (with its formula
# group FORMULA\三陽線.FMA) and one definition userfma\cht\csm000.cht: a
# yellow line of the group's "三陽線翻紅" and the same condition as a red
# sign above the bars. On 2330's day chart TAB, TAB, Z and ENTER pick
# "自  0" for the third box: the box draws the yellow line and TEK.INI
# keeps chart 221 for it with the definition's path; screen 323 from the
# start menu; a second definition on the five-minute chart. The frames are
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
fmatool=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 120
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
mkdir -p "$data/userfma/cht"
printf '%s\r\n' '<?xml version="1.0" ?>' \
  '<CustomChart><FormulaGroup><Formula group="三陽線" function="三陽線翻紅" color="YELLOW" suffix="3UP"/></FormulaGroup>' \
  '<ConditionGroup><Condition group="三陽線" function="三陽線翻紅" color="LIGHTRED" position="up" Sign="▲"/></ConditionGroup>' \
  '<Setting><ChartName name="000" cname="自  0"/></Setting></CustomChart>' |
  iconv -f UTF-8 -t CP950 >"$data/userfma/cht/csm000.cht"
# A second definition over a group of the user's own, compiled by fmatool:
# the close as a line over the K bars, for the five-minute chart.
printf '#GroupName="DEMO"\r\n#public:\r\n"CLOSE"=stk.c;\r\n' >"$work/demo.src"
"$fmatool" compile "$work/demo.src" --out "$data/userfma/DEMO.fma" >"$work/fmatool.log" 2>&1 ||
  fail "fmatool did not compile the demo group: $(cat "$work/fmatool.log")"
printf '%s\r\n' '<?xml version="1.0" ?>' \
  '<CustomChart><FormulaGroup><Formula group="DEMO" function="CLOSE" color="YELLOW" suffix="C"/></FormulaGroup>' \
  '<Setting><KChartOverlap option="y"/><ChartName name="001" cname="close"/></Setting></CustomChart>' \
  >"$data/userfma/cht/csm001.cht"

. "$(dirname "$0")/headless_program.sh"
third_box=540x90+90+410
pixels() {  # pixels COLOUR FRAME: the pixels of one colour in the third box
  convert "$work/$2.png" -crop "$third_box" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}

start DOWN,DOWN,F8,TAB,TAB,Z,ENTER
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
wait_for 120 traced "[UserChart] picked " || fail "Z and ENTER picked no definition"
wait_for 60 traced "自設指標2 filename[" || fail "the picked definition did not reach the chart box"
traced "[UserChart] not attached" && fail "the chart has no formula platform"
now=$(date +%s)
yellow=0
drawn() {
  fresh "$now" && keep_frame user_chart || return 1
  yellow=$(pixels "#FFFF00" user_chart)
  [ "$yellow" -ge 150 ]
}
wait_for 60 drawn || fail "the third box has $yellow yellow pixels: the definition's line is not drawn"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/user_chart.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the user-defined chart"
ini=$(iconv -f CP950 -t UTF-8 "$data/SYSTEM/TEK.INI")
grep -qF "視窗_3=221" <<<"$ini" || fail "TEK.INI does not keep chart 221 in the third box"
grep -qF 'csm000.cht' <<<"$ini" || fail "TEK.INI does not keep the definition's path: $(grep -F '自設' <<<"$ini" || true)"
echo "user chart: $yellow yellow pixels in the third box"

# Screen 323 from the start menu (A 選股功能, then T): it lists csm000, F8
# opens the day chart, ESC there leads back to 323, and ESC from 323 goes to
# 322, the second-generation smart selection.
start ESC,A,T,F8,ESC,ESC
wait_for 150 traced "[UserChart] 323 lists 2 definitions" || fail "A, T did not open screen 323 with csm000 and csm001"
lists() { [ "$(grep -ac '\[UserChart\] 323 lists 2 definitions' "$work/trace" || true)" -ge 2 ]; }
wait_for 150 lists || fail "leaving the day chart opened with F8 did not bring 323 back"
traced "[Tek] 日線 IN" || fail "F8 on 323 did not open the day chart"
wait_for 60 traced "[智慧選股二代] 322 menu" || fail "ESC from 323 did not open screen 322"
stop "screen 323"
echo "user chart: screen 323 listed csm000 and csm001 twice and left for 322"

# The five-minute chart (F9, the quote screen's cursor kept on 2330): Z, DOWN
# and ENTER pick "close", drawn over the K bars from the group's five-minute
# results laid on the bars.
start F9,TAB,TAB,Z,DOWN,ENTER
wait_for 150 traced "[Tek] 分線 IN 2330 五分線" || fail "F9 on 2330 did not open its minute chart"
wait_for 120 traced "[UserChart] picked .\\userfma\\cht\\csm001.cht" || fail "Z, DOWN and ENTER did not pick csm001"
now=$(date +%s)
yellow=0
drawn_minutes() {
  fresh "$now" && keep_frame user_chart_minutes || return 1
  yellow=$(pixels "#FFFF00" user_chart_minutes)
  [ "$yellow" -ge 150 ]
}
wait_for 60 drawn_minutes || fail "the third box has $yellow yellow pixels: the close is not drawn on the minute chart"
traced "FS2運算size有誤" && fail "a result's values and times differ"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/user_chart_minutes.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the user-defined chart on the minute chart"
echo "user chart: $yellow yellow pixels on the minute chart"
