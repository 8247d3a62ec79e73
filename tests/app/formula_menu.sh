#!/usr/bin/env bash
# The indicator menu's formula charts, headless against the test quote
# server over a data root mkhistory wrote (with its formula group
# FORMULA\三陽線.FMA) and one published definition VARNOFMA\cht\pub000.cht
# (the group's "三陽線翻紅" as a yellow line). On 2330's day chart TAB, TAB
# and INS open the indicator menu; DOWN x 20 and RIGHT open its submenu
# 瀾湧系列指標(加值), whose fourth row, after 日本燭台線, 雙多空線 and 三陽線, is
# the definition's name; ENTER there puts it into the third box as the user
# chart 221 with the definition's path. The frame is kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 120
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
mkdir -p "$data/VARNOFMA/cht"
printf '%s\r\n' '<?xml version="1.0" ?>' \
  '<CustomChart><FormulaGroup><Formula group="三陽線" function="三陽線翻紅" color="YELLOW" suffix="3UP"/></FormulaGroup>' \
  '<Setting><ChartName name="pub000" cname="三陽翻紅"/></Setting></CustomChart>' |
  iconv -f UTF-8 -t CP950 >"$data/VARNOFMA/cht/pub000.cht"

. "$(dirname "$0")/headless_program.sh"
third_box=540x90+90+410
pixels() {  # pixels COLOUR FRAME: the pixels of one colour in the third box
  convert "$work/$2.png" -crop "$third_box" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}

keys=DOWN,DOWN,F8,TAB,TAB,INS
for _ in $(seq 20); do keys=$keys,DOWN; done
keys=$keys,RIGHT,DOWN,DOWN,DOWN,ENTER
start "$keys"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
wait_for 60 traced "自設指標2 filename[" || fail "the menu's formula chart did not reach the chart box"
traced "VARNOFMA\\cht\\pub000.cht" || fail "the chosen row is not the published definition"
traced "[Tek] not attached: formula-chart list" && fail "the menu has no formula-chart list"
now=$(date +%s)
yellow=0
drawn() {
  fresh "$now" && keep_frame formula_menu || return 1
  yellow=$(pixels "#FFFF00" formula_menu)
  [ "$yellow" -ge 150 ]
}
wait_for 60 drawn || fail "the third box has $yellow yellow pixels: the definition's line is not drawn"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/formula_menu.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the formula chart"
ini=$(iconv -f CP950 -t UTF-8 "$data/SYSTEM/TEK.INI")
grep -qF "視窗_3=221" <<<"$ini" || fail "TEK.INI does not keep chart 221 in the third box"
grep -qF 'pub000.cht' <<<"$ini" || fail "TEK.INI does not keep the definition's path"
echo "formula menu: 三陽翻紅 from the indicator menu, $yellow yellow pixels in the third box"
