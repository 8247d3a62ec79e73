#!/usr/bin/env bash
# The broker picks ranking (code 215), headless against the test quote
# server, over a data root whose broker stores mkhistory wrote (TOP.DB and
# the branch names of INFO.DB): on the start screen's function menu (ESC
# from the spread list 476) B opens the broker menu, D and A (上市股票) the
# broker picker; ENTER takes its first branch 1020 and ENTER twice the last
# stored day as the range. The screen ranks every listed stock by net lots
# in its two grids; ENTER on the first row opens that branch's day chart of
# the stock and ESC comes back; F8 opens the day chart and ESC comes back;
# ESC leaves. The ranking's frames in half- and full-screen mode (TAB)
# are kept as PNG (copied to $TQ_SNAPSHOT_DIR when set). Last, the typed
# index command TUFGOLMA finds the indexes of TOP.DB there.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 60
[ -s "$data/HIS/Broker/TOP.DB" ] || fail "mkhistory wrote no TOP.DB"
[ -s "$data/HIS/Broker/INFO.DB" ] || fail "mkhistory wrote no INFO.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame broker_picks; }
lit() { convert "$work/broker_picks.png" -crop "$1" +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null; }

start "C_F9,ESC,B,D,A,ENTER,ENTER,ENTER"
wait_for 150 traced "_rText[1020 模擬1020]" || fail "B, D, A and ENTER on the function menu did not pick branch 1020 with its INFO.DB name"
wait_for 60 traced "[券商選股排行] 1020 " || fail "the ranking computed nothing"
log
line=$(grep -F "[券商選股排行] 1020 " "$work/log" | tail -n 1)
rows=$(echo "$line" | sed 's/.*筆數\([0-9]*\).*/\1/')
traded=$(echo "$line" | sed 's/.*有進出\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the ranking has $rows rows"
[ "$traded" -ge 1 ] || fail "branch 1020 traded no stock on the day ($line)"
filled() {
  kept || return 1
  local one two
  one=$(lit 200x80+10+60) && two=$(lit 200x80+530+60) || return 1
  echo "first $one, second $two" >"$work/lit"
  awk -v a="$one" -v b="$two" 'BEGIN { exit !(a > 0.01 && b > 0.01) }'
}
wait_for 60 filled || fail "the grids stay blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/broker_picks.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the ranking"

# TAB: the full screen, one grid over the whole width with all its columns.
start "C_F9,ESC,B,D,A,ENTER,ENTER,ENTER,TAB"
wait_for 150 traced "[券商選股排行] 1020 " || fail "the full-screen visit computed nothing"
wide() {
  keep_frame broker_picks_full || return 1
  local right
  right=$(convert "$work/broker_picks_full.png" -crop 200x80+560+60 +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null) ||
    return 1
  echo "right $right" >"$work/lit"
  awk -v a="$right" 'BEGIN { exit !(a > 0.01) }'
}
settle 2
wait_for 60 wide || fail "the full screen shows no columns on its right half ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/broker_picks_full.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the full screen"

# ENTER on the top row: the branch's day chart of that stock; ESC back;
# F8 the day chart; ESC back; ESC leaves the ranking.
start "C_F9,ESC,B,D,A,ENTER,ENTER,ENTER,ENTER,ESC,F8,ESC,ESC"
wait_for 150 traced "[券商選股排行] 1020 " || fail "the second visit computed nothing"
charts() { log; n=$(grep -cF "[Tek] 日線 IN" "$work/log" || true); [ "$n" -ge 2 ]; }
n=0
wait_for 90 charts || fail "ENTER and F8 opened $n charts, not the branch's chart and the day chart"
# ESC on the ranking leaves the broker screens for the start screen.
wait_for 60 traced "[券商選股排行] 離開 101" || fail "ESC did not leave the ranking"
stop "the jumps"
# The index command typed in the quote main screen's code box (a point
# opens the box, BACKSPACE takes it back): the stores mkhistory converted
# hold the four indexes of Top, so it answers that they exist.
start "TEXT:.,BACKSPACE,TEXT:TUFGOLMA,ENTER"
wait_for 150 traced "[券商進出] 已經建立索引，不需重複執行！" || fail "TUFGOLMA did not find the indexes of TOP.DB"
stop "the index command"
echo "broker picks: $rows listed stocks, $traded traded by 1020; ENTER and F8 opened $n charts; TUFGOLMA: indexes there"
