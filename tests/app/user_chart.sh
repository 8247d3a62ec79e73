#!/usr/bin/env bash
# The user-defined indicator chart, headless against the test quote server,
# over a data root whose day histories mkhistory wrote (with its formula
# group FORMULA\三陽線.FMA) and one definition userfma\cht\csm000.cht: a
# yellow line of the group's "三陽線翻紅" and the same condition as a red
# sign above the bars. On 2330's day chart TAB, TAB, Z and ENTER pick
# "自  0" for the third box: the box draws the yellow line and TEK.INI
# keeps chart 221 for it with the definition's path. The frame is kept as
# PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
command -v convert >/dev/null || { echo "user chart: no ImageMagick, skipped"; exit 0; }
command -v iconv >/dev/null || { echo "user chart: no iconv, skipped"; exit 0; }
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 120
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
mkdir -p "$data/userfma/cht"
printf '%s\r\n' '<?xml version="1.0" ?>' \
  '<CustomChart><FormulaGroup><Formula group="三陽線" function="三陽線翻紅" color="YELLOW" suffix="3UP"/></FormulaGroup>' \
  '<ConditionGroup><Condition group="三陽線" function="三陽線翻紅" color="LIGHTRED" position="up" Sign="▲"/></ConditionGroup>' \
  '<Setting><ChartName name="000" cname="自  0"/></Setting></CustomChart>' |
  iconv -f UTF-8 -t CP950 >"$data/userfma/cht/csm000.cht"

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
# 322, which no screen serves yet: the dispatcher's "not open yet" and the
# start screen.
start ESC,A,T,F8,ESC,ESC
wait_for 150 traced "[UserChart] 323 lists 1 definitions" || fail "A, T did not open screen 323 with csm000"
lists() { [ "$(grep -ac '\[UserChart\] 323 lists 1 definitions' "$work/trace" || true)" -ge 2 ]; }
wait_for 150 lists || fail "leaving the day chart opened with F8 did not bring 323 back"
traced "[Tek] 日線 IN" || fail "F8 on 323 did not open the day chart"
wait_for 60 traced "此功能尚未開放" || fail "ESC from 323 did not reach the dispatcher's 322"
stop "screen 323"
echo "user chart: screen 323 listed csm000 twice and left for 322"
