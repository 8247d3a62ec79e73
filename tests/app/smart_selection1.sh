#!/usr/bin/env bash
# Smart selection (screen 321), headless against the test quote server over
# a data root of the small test market's history (mkhistory). FORMULA line 1
# "D 1 C", CONDITIO line 1 "D 1 C > 5MA" and DISPITEM.CFG's group 0 with that
# condition and formula are written first. On the start screen's function
# menu (ESC from the spread list 476) A and A open 321; A searches, the
# result screen lists the stocks closing above their 5-bar mean (frame kept);
# ESC, Y and the first group of the potential-stock dialog save them as
# group 0 (table FS_STK.DAT of FS_ID.DAT), and TODAY.REG marks formula 0 and condition 0. The second
# search lists the same count. A third run opens the day and minute charts
# from the results on the cursor's stock and comes back each time.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 60
# After the close, so that the search runs on any configuration.
start_server "$server" --scenario tcp-realtime --interval 20 --start 14:00 || fail "the test server did not start"
program_data
mkdir -p "$data/SYSTEM"
printf 'D 1 C\r\n' >"$data/SYSTEM/FORMULA.TXT"
printf 'D 1 C > 5MA\r\n' >"$data/SYSTEM/CONDITIO.TXT"
# group 0; group 0: condition 0, display formula 0; groups 1-5 empty
{
  printf '\x00\x00'
  printf '\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff'
  for g in 1 2 3 4 5; do printf '\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff'; done
} >"$data/SYSTEM/DISPITEM.CFG"
cp "$data/SYSTEM/DISPITEM.CFG" "$work/dispitem.cfg"

. "$(dirname "$0")/headless_program.sh"

now=$(( $(date +%s) - 1 ))
start "C_F9,ESC,A,A,A"
wait_for 150 traced "[iSmartSelection1] IN" || fail "A and A on the function menu did not open screen 321"
wait_for 150 traced "DISP_TOTAL=" || fail "A on 321 showed no result screen"
log
total=$(grep -F "DISP_TOTAL=" "$work/log" | tail -n 1 | sed 's/.*DISP_TOTAL=\([0-9]*\).*/\1/')
[ "$total" -ge 1 ] || fail "the search kept no stock"
wait_for 30 fresh "$now" || fail "no frame of the result screen"
settle 2
cp "$work/frames/screen0.png" "$work/smart-selection-result.png" || fail "the frame of the result screen does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/smart-selection-result.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the result screen"

reg=$(find "$data/SYSTEM" -maxdepth 1 -iname TODAY.REG | head -n 1)
[ -n "$reg" ] || fail "the search wrote no TODAY.REG"
[ "$(od -An -tx1 -N4 "$reg" | tr -d ' \n')" = "01000100" ] || fail "TODAY.REG starts $(od -An -tx1 -N4 "$reg")"

# The second run lists the same stocks; ESC, Y, ENTER saves group 0.
start "C_F9,ESC,A,A,A,ESC,Y,ENTER,Q"
wait_for 150 traced "DISP_TOTAL=$total," || fail "the second search listed another count"
wait_for 60 traced "[智慧選股] 潛力股 FS_STK.DAT ${total}檔" || fail "ESC, Y and ENTER saved no group 0 (FS_STK.DAT)"
# The groups are the tables of the potential-stock file FS_ID.DAT.
[ -n "$(find "$data" -iname FS_ID.DAT)" ] || fail "no FS_ID.DAT was written"
wait_for 60 traced "[iSmartSelection1] OUT" || fail "Q did not leave screen 321"
log
stop "the saving"

# The linked screens: DOWN and ENTER open the day chart (172) on the
# cursor's stock; its ESC leads to the tick screen (145) and that one's to
# the quote main screen (144), which on this data root goes on to the spread
# list (476): no screen of the linked loop, so the results come back. F9
# there opens the minute chart (173) on the same stock, and the same ESCs
# come back again; ESC, N and Q leave.
start "C_F9,ESC,A,A,A,DOWN,ENTER,ESC,ESC,F9,ESC,ESC,ESC,N,Q"
wait_for 150 traced "[智慧選股] 連動畫面 172 " || fail "ENTER on the results opened no day chart"
wait_for 60 traced "[Tek] 日線 " || fail "the day chart did not open"
wait_for 60 traced "[智慧選股] 連動畫面 173 " || fail "F9 back on the results opened no minute chart"
wait_for 60 traced "[Tek] 分線 IN " || fail "the minute chart did not open"
wait_for 60 traced "[iSmartSelection1] OUT" || fail "ESC, N and Q did not leave screen 321"
log
day=$(grep -F "連動畫面 172 " "$work/log" | tail -n 1 | sed 's/.*連動畫面 172 //')
minute=$(grep -F "連動畫面 173 " "$work/log" | tail -n 1 | sed 's/.*連動畫面 173 //')
[ "$(grep -cF "連動畫面回到結果" "$work/log")" -eq 2 ] || fail "the result screen did not come back after each chart"
[ -n "$day" ] && [ "$day" = "$minute" ] || fail "the minute chart opened on [$minute], the day chart on [$day]: the cursor moved"
stop "the linked screens"
# The self-selected scope on a fresh data root: on the quote main screen
# Alt+F10 and ENTER put rows 0 and 1 (1101 and 2317) into self-select list 1
# and F3 shows that list (its copy USERSTK.DAT); C_F9, ESC, A, A open 321,
# B and F3 in the condition chooser choose 顯示自選股 and A lists those two.
rm -rf "$data" "$work/frames"
history_root --universe small --days 60
program_data
mkdir -p "$data/SYSTEM"
printf 'D 1 C\r\n' >"$data/SYSTEM/FORMULA.TXT"
printf 'D 1 C > 5MA\r\n' >"$data/SYSTEM/CONDITIO.TXT"
cp "$work/dispitem.cfg" "$data/SYSTEM/DISPITEM.CFG"
start "A_F10,ENTER,DOWN,A_F10,ENTER,F3,C_F9,ESC,A,A,B,F3,A"
wait_for 150 traced "[智慧選股] 自選股 2檔" || fail "the self-selected scope did not walk the two stocks of the list"
wait_for 150 traced "DISP_TOTAL=2," || fail "the self-selected scope did not list its two stocks"
log
grep -F "[智慧選股] 連動畫面" "$work/log" >/dev/null && fail "a linked screen opened"
stop "the self-selected scope"
echo "smart selection: $total stocks above their 5-bar mean, FS_STK.DAT written, TODAY.REG marks formula 0 and condition 0; ENTER and F9 opened 172 and 173 on $day; 顯示自選股 listed the list's 2 stocks"
