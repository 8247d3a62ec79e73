#!/usr/bin/env bash
# The recommended-stock pages when the server pushes RCMDSTK.TJG again
# during the session, headless: Alt+Shift+F1 on the quote main screen shows
# the "法人買" pages of the login's file (its first page holds half the
# stocks); 20 s into the session's real time the test server pushes the
# file's second edition (a new first page, 自營買超, of every stock); the
# session copies it and sends its notice, the shown block asks for its type
# again and the block built again shows the new first page (frame kept as
# PNG, copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 --push-again 20 ||
  fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "AS_F1"
first() { log; grep -q "\[C_Quote_Investors\] 法人買 [0-9][0-9]/[0-9][0-9] 頁\[0\] 3筆" "$work/log"; }
wait_for 60 first || fail "Alt+Shift+F1 did not show the login's first page of three stocks"
pushed() { log; [ "$(grep -cF "[TRANS]Receive[ALL FILES CHECKED]" "$work/log")" -ge 2 ]; }
wait_for 120 pushed || fail "the server did not push the file again"
now=$(date +%s)
again() { log; grep -q "\[C_Quote_Investors\] 法人買 [0-9][0-9]/[0-9][0-9] 頁\[0\] 6筆" "$work/log"; }
wait_for 60 again || fail "the block was not built again on the second edition's first page of six stocks"
wait_for 30 fresh "$now" || fail "no frame of the reloaded pages"
settle 1
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/frames/screen0.png" "$TQ_SNAPSHOT_DIR/recommend-pages-again.png" || true
stop "the second push"
echo "recommend push again: the pushed second edition reloaded the 法人買 block on its new first page"
