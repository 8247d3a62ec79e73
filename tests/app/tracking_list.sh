#!/usr/bin/env bash
# The 雪鴞 tracking list's editor against the test quote server, headless.
# Shift+F7 on the quote main screen opens the pop-up monitor, whose F11 opens
# "雪  鴞  設  定" (frame kept as PNG,
# copied to $TQ_SNAPSHOT_DIR when set); the typed codes 2330 and 2317 add two
# stocks and ESC saves them as SYSTEM\USERPOP2.DAT, two 4-byte records; the
# next visit lists them again.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "tracking_list: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
at_least() { log; [ "$(grep -cF -- "$1" "$work/log" || true)" -ge "$2" ]; }

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# The editor holds the screen still once its keys are done: any frame of the
# run (start removes the old one) may be the last, so the time is taken
# before it; the frame is copied once the last key was offered.
now=$(( $(date +%s) - 1 ))
start "S_F7,F11,2,3,3,0,ENTER,2,3,1,7,ENTER"
wait_for 60 traced "[keys] F11" || fail "F11 on the pop-up monitor did not reach the tracking list's editor"
wait_for 60 at_least "[keys] ENTER" 2 || fail "the editor did not take the typed codes"
wait_for 30 fresh "$now" || fail "no frame of the editor"
settle 2
cp "$work/frames/screen0.png" "$work/tracking-list.png" || fail "the frame of the editor does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/tracking-list.png" "$TQ_SNAPSHOT_DIR/tracking-list.png" || true
stop

# The snapshot's run may have kept what it added (the stop closes the editor,
# which saves): start from no list.
rm -f "$data/SYSTEM/USERPOP2.DAT"
start "S_F7,F11,ESC"
wait_for 60 traced "[雪鴞設定] USERPOP2.DAT 0 筆" || fail "ESC did not save the empty list"
stop

# Typed codes name the two stocks: a cursor step in the stock table can wrap,
# over the few stocks of a kind in the small universe, onto the stock just
# added, whose duplicate question the ESC would answer.
start "S_F7,F11,2,3,3,0,ENTER,2,3,1,7,ENTER,ESC"
wait_for 60 traced "[雪鴞設定] USERPOP2.DAT 2 筆" || fail "ESC did not save the two stocks added"
stop
f="$data/SYSTEM/USERPOP2.DAT"
[ -e "$f" ] || fail "no SYSTEM/USERPOP2.DAT was written"
[ "$(stat -c %s "$f")" = 8 ] || fail "USERPOP2.DAT holds $(stat -c %s "$f") bytes, not two records"

# The saved two come back: ESC saves them unchanged.
start "S_F7,F11,ESC"
wait_for 60 traced "[雪鴞設定] USERPOP2.DAT 2 筆" || fail "the next visit did not list the saved stocks"
stop
echo "tracking_list: Shift+F7 and F11 opened the tracking list's editor, ENTER added two stocks and ESC saved them to USERPOP2.DAT"
