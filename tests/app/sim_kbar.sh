#!/usr/bin/env bash
# The simulated K-bar editor, headless against the test quote server, over a
# data root whose day histories mkhistory wrote: F8 on 2330 opens its day
# chart, HIDE_KEY_SWITCH_KBAR turns its simulated bars on and Alt+F9 opens
# the editor on "<<新增資料>>". ENTER opens the entry dialog; six entries are
# refused, one for each check (-1 to -6, with 2024-02-30 among them) and
# left with ESC; then tomorrow's bar (close 1234) is typed and ENTER adds
# it, ESC and Y save it. LINE.INI holds the row, and the day chart, built
# again, ends on that bar (its trace as ESC leaves it). A second run opens
# the editor on the stored row (its frame kept as PNG, copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 40
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

tomorrow=$(date -d "$run_date +1 day" +%Y%m%d)
# entry TIME CLOSE: ENTER on the current row, the five boxes, ENTER.
entry() { echo "ENTER,TEXT:$1,TAB,TEXT:$2,TAB,TEXT:10,TAB,TEXT:11,TAB,TEXT:9,ENTER"; }
keys="TEXT:2330,ENTER,F8,HIDE_KEY_SWITCH_KBAR,A_F9"
for bad in "2024023 10" "19790101 10" "20240006 10" "20240230 10" "20240306 12345678" "20240306 123456.7"; do
  keys="$keys,$(entry $bad),ESC"
done
keys="$keys,$(entry "$tomorrow" 1234),ESC,Y,ESC"
start "$keys"
wait_for 150 traced "[EditKBar] IN 2330 0 rows" || fail "Alt+F9 on 2330's day chart did not open the editor"
for want in "[-1]請輸入正確格式數字!!" "[-2]年份請介於1980~2037" "[-3]月份請介於1~12" "[-4]日期請介於1~31" \
  "[-5]價格整數+小數位數不得超過7位" "[-6]有小數時整數位數不得超過5位"; do
  wait_for 60 traced "[EditKBar] 輸入有誤$want" || fail "the dialog did not refuse with $want"
done
wait_for 60 traced "[EditKBar] 2330 saved 1 rows" || fail "ESC and Y did not save the typed bar"
wait_for 60 traced "最後收盤[1234.00]" || fail "the day chart built after the editor does not end on the simulated bar"
log
grep -F "[EditKBar] 輸入有誤" "$work/log" | grep -qvF -e "[-1]" -e "[-2]" -e "[-3]" -e "[-4]" -e "[-5]" -e "[-6]" &&
  fail "the dialog refused the right entry"
stop "the editor"
line=$(find "$data" -name LINE.INI | head -n 1)
[ -n "$line" ] || fail "no LINE.INI was written"
value=$(iconv -f CP950 -t UTF-8 "$line" | grep -F "Sim_KChart<日  線>2330=" | head -n 1 | tr -d '\r')
case "$value" in
  "Sim_KChart<日  線>2330=1 ｏ "*" 1234 10 11 9 ") ;;
  *) fail "LINE.INI holds [$value]" ;;
esac

start "TEXT:2330,ENTER,F8,A_F9"
wait_for 150 traced "[EditKBar] IN 2330 1 rows" || fail "the editor did not open on the stored row"
# The editor draws once and then waits for keys: its frame is the last one.
settle 2
wait_for 30 keep_frame sim-kbar-editor || fail "the editor's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/sim-kbar-editor.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the second editor"
echo "sim_kbar: the editor refused the six wrong entries, stored tomorrow's bar, and the day chart ends on it"
