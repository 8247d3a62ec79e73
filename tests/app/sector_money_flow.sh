#!/usr/bin/env bash
# The sector money flow (code 152) against the test quote server's full
# universe from 09:00 (30 market seconds a second, so that windows pass), headless: F5 on the quote main screen opens 147, Alt+F5 there
# the money flow over the listed sectors (the sector-kind kernel's STKTYPE
# kinds and their lots and turnover series); its overview and, after
# ENTER, the detail chart of the selected sector are kept as PNG (copied
# to $TQ_SNAPSHOT_DIR when set). The market's lots it summed are read when
# it closes. ENTER writes kind.dat and curpos.dat, TAB steps the view in
# RT_KIND.DAT, L its frame byte, ESC leads back to 147.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --universe full --start 09:00 --speed 30 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 opened 1 || fail "the quote main screen did not open"
wait_for 60 traced "iReadX_StockName[1]" || fail "no stock name table"
stop "the first start"

bytes() { od -An -tu1 "$data/SYSTEM/$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
kept() { keep_frame flow; }
# The sectors' back-fill can come after the screen opened (a loaded
# machine): the view shown traces its summed lots whenever it starts (or
# stops) having some ("有資料", the detail chart's "有資料 明細", which it
# traces anew once opened); the frame is taken after them.
summing() { log; grep -F "[類股資金分佈] 有資料 $1" "$work/log" | tail -n 1 | grep -E -q '時間\[[1-9][0-9]*\] 總張數\[[1-9][0-9]*\]'; }
# snapshot WHAT NAME [MARK]: MARK "明細" waits on the detail chart's lines.
snapshot() {
  local now
  wait_for 90 summing "${3:-時間}" || fail "the $1 summed no lots of the server's sectors"
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "no frame of the $1"
  wait_for 30 kept || fail "the frame of the $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/flow.png" "$TQ_SNAPSHOT_DIR/$2.png" || true
  wait_for 90 summing "${3:-時間}" || fail "the $1 lost its summed lots"
}

start "F5,A_F5"
wait_for 90 traced "[類股資金分佈] IN" || fail "Alt+F5 on 147 did not open the sector money flow"
log
count=$(grep -oE '\[類股資金分佈\] IN 類股\[[0-9]+\]' "$work/log" | head -n 1 | sed -E 's/.*\[([0-9]+)\]/\1/')
[ "${count:-0}" -ge 5 ] || fail "the money flow shows ${count:-no} sectors"
snapshot "overview" sector-money-flow
stop "the overview"
# Its OUT line holds the lots it summed last. A window that has just opened
# holds none until the sectors' ticks of its first minute come (seconds on a
# loaded machine), and the screen traces that it has none ("總張數[0]"): then
# the OUT line says 0 as well; else it says lots.
log
out=$(grep -E '\[類股資金分佈\] OUT \[[0-9]+\] 類股\[[0-9]+\] 時間\[[1-9][0-9]*\] 總張數\[[0-9]+\]' "$work/log" | tail -n 1 || true)
fed=$(grep -F '[類股資金分佈] 有資料 時間' "$work/log" | tail -n 1 || true)
[ -n "$out" ] || fail "the money flow traced no OUT line with its window"
case "$out" in
*"總張數[0]") case "$fed" in *"總張數[0]") ;; *) fail "the money flow closed on no lots ($out) where it last traced some ($fed)" ;; esac ;;
esac
[ "$(stat -c %s "$data/SYSTEM/RT_KIND.DAT" 2>/dev/null)" = 13 ] || fail "RT_KIND.DAT is not the 13-byte state"
[ "$(bytes RT_KIND.DAT | cut -d' ' -f1-2)" = "15 1" ] || fail "RT_KIND.DAT starts $(bytes RT_KIND.DAT), not frame 15, view 1"

# RIGHT moves the selection one sector on: curpos.dat holds it.
selected=$(bytes RT_KIND.DAT | cut -d' ' -f10)
rm -f "$data/SYSTEM/kind.dat" "$data/SYSTEM/curpos.dat"
start "F5,A_F5,RIGHT,ENTER"
wait_for 90 traced "[類股資金分佈] IN" || fail "the sector money flow did not open for ENTER"
written() { [ -e "$data/SYSTEM/kind.dat" ] && [ -e "$data/SYSTEM/curpos.dat" ]; }
wait_for 60 written || fail "ENTER wrote no kind.dat and curpos.dat"
snapshot "detail chart" sector-money-flow-detail 明細
stop "the detail chart"
[ "$(stat -c %s "$data/SYSTEM/kind.dat")" = 1 ] || fail "kind.dat is not one byte"
[ "$(stat -c %s "$data/SYSTEM/curpos.dat")" = 8 ] || fail "curpos.dat is not eight bytes"
[ "$(bytes curpos.dat | cut -d' ' -f1-4)" = "$((selected + 1)) 0 0 0" ] || fail "curpos.dat holds $(bytes curpos.dat), not sector $((selected + 1)) selected"

start "F5,A_F5,TAB"
view2() { [ "$(bytes RT_KIND.DAT | cut -d' ' -f2)" = 2 ]; }
wait_for 90 view2 || fail "TAB left the view $(bytes RT_KIND.DAT | cut -d' ' -f2), not 2"
stop "TAB"
start "F5,A_F5,L"
wait_for 90 traced "[類股資金分佈] OUT [152]" || fail "L did not rebuild the screen"
stop "L"
# The frame byte steps (mode + 1) mod 6: 15 gives 4.
[ "$(bytes RT_KIND.DAT | cut -d' ' -f1)" = 4 ] || fail "L left the frame byte $(bytes RT_KIND.DAT | cut -d' ' -f1), not 4"
start "F5,A_F5,ESC"
wait_for 90 traced "[類股資金分佈] OUT [147]" || fail "ESC did not lead back to 147"
stop "ESC"
echo "sector money flow: Alt+F5 on 147 opens screen 152 on the server's sectors; ENTER, TAB, L and ESC"
