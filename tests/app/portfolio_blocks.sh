#!/usr/bin/env bash
# The self-select lists on the quote main screen (code 144), headless against
# the test quote server, over a list file holding 2330 and 6488 in list 1
# (自選二) and 1101 in list 2 (自選三): A_2 shows list 1, F4 the listed
# stocks, F3 the block's list again, S_F10 its tab strip (a tab per non-empty
# list), with both stocks live; the next start keeps list and tabs, and
# C_TAB goes on to list 2. The displays are kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mklistfile=$3
work=$(mktemp -d)
fail() {
  echo "portfolio blocks: $1"
  [ -e "$work/cells.0" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.0" | head -n 8
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/quote_screen_runs.sh"
shows() { [ "$(names)" = "$1" ] && [ "$(live)" = "$1" ]; }

first_start
"$mklistfile" "$data" "USERST1.DAT=0:2330,1:6488" "USERST2.DAT=0:1101" || fail "the list file was not written"

# A_2, F4, F3, S_F10: five screens in turn, the last one list 1 with its tabs.
run "A_2,F4,F3,S_F10"
wait_for 150 opened 5 || fail "A_2, F4, F3 and S_F10 did not each rebuild the screen"
wait_for 60 shows "台積電 環球晶 " || fail "list 1 does not show 2330 and 6488 live"
snapshot portfolio_list1
stop "S_F10"
grep -qF "未知盤別" "$work/log" && fail "a self-select list fell back to the listed block"
# The listed block came between the two lists.
awk '/\[iQuoteMain\] IN/ { n++ } n == 3 && /vInitial商品\[/ { print; exit }' "$work/log" | grep "vInitial商品\[4\]" >/dev/null ||
  fail "F4 did not show the listed stocks between A_2 and F3"

# The record keeps list 1 and the tabs; C_TAB goes to list 2 (自選三).
run "C_TAB"
wait_for 120 opened 2 || fail "C_TAB did not rebuild the screen on list 2"
wait_for 60 shows "台泥 " || fail "list 2 does not show 1101 live"
snapshot portfolio_list2
stop "C_TAB"
# Two blocks: INS splits the screen, LEFT makes block 0 active and ESC keeps
# that. TAB goes to block 1, A_F3 makes that block the OTC stocks and leaves
# the focus on it: ENTER opens its first OTC row, while block 0 stays list 2.
run "INS,LEFT,ESC"
wait_for 120 opened 2 || fail "INS did not rebuild the screen on two blocks"
left() { log; [ "$(grep -cF "[iQuoteMain] OUT" "$work/log")" -ge 2 ]; }
wait_for 60 left || fail "ESC did not leave the two-block screen"
stop "INS, LEFT and ESC"
rm -f "$work/cells.1"
run "TAB,A_F3,ENTER,WAIT:2000,ESC"
wait_for 150 traced "[RT_Tick] OUT" || fail "ENTER after TAB and A_F3 did not open a tick screen"
log
opened=$(grep -F "[RT_Tick] " "$work/log" | grep -F "走勢筆數[" | head -n 1 | sed 's/.*\[RT_Tick\] \([0-9A-Z]*\) 走勢筆數.*/\1/')
[ -n "$opened" ] && [ "$opened" != 1101 ] || fail "TAB then A_F3 did not leave the focus on block 1 (ENTER opened [$opened], block 0's 1101)"
wait_for 30 shows "台泥 " || fail "A_F3 on block 1 changed block 0: [$(names)]"
block1() { iconv -f CP950 -t UTF-8 -c "$work/cells.1" 2>/dev/null | tail -n +2 | cut -f1 | sort | tr '\n' ' '; }
otc() { case " $(block1)" in *" 環球晶 "*) return 0 ;; esac; return 1; }
wait_for 30 otc || fail "block 1 does not show the OTC stocks: [$(block1)]"
stop "TAB, A_F3 and ENTER"
echo "portfolio blocks: F3 and A_2 showed list 1 live with its tabs, C_TAB went on to list 2; on two blocks TAB then A_F3 made block 1 OTC with the focus on it"
