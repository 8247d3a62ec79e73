#!/usr/bin/env bash
# The international quote list (code 491) against the test quote server,
# headless: Ctrl+F10 on the quote main screen opens it with a row for each
# of the server's world indexes, kept as PNG (copied to $TQ_SNAPSHOT_DIR
# when set) once the server has played on; their price changes flash the
# three price columns (the screen counts them as it leaves); DOWN sends the
# linkage texts with 492; S sorts by the last price and is kept as the sort
# key; L steps the lower strips and rebuilds with the state saved.
# Every wait is on what the program traces or writes.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data "IS_QuoControl=Y"

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "C_F10,DOWN"
wait_for 60 traced "[國際指數報價列表] 指數[" || fail "Ctrl+F10 did not open the international quote list"
log
n=$(sed -n 's/.*\[國際指數報價列表\] 指數\[\([0-9]*\)\].*/\1/p' "$work/log" | tail -n 1)
[ "$n" = 12 ] || fail "the list has \"$n\" rows, not the server's twelve world indexes"
wait_for 30 traced "走勢畫面,492," || fail "DOWN did not send the linkage with 492"
# The snapshot once every index has had its ticks: some 1500 more packets
# of the server (it logs every 50th).
packets() { grep -c -- "-> market packet" "$work/server.log" 2>/dev/null || true; }
first=$(packets)
played() { [ "$(packets)" -ge $((first + 30)) ]; }
wait_for 120 played || fail "the server did not play on"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the list"
settle 2
kept() { keep_frame list; }
wait_for 30 kept || fail "the list's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/list.png" "$TQ_SNAPSHOT_DIR/intl-quote-list.png" || true
stop
log
flashes=$(sed -n 's/.*\[國際指數報價列表\] OUT \[[0-9]*\] 排序\[[^]]*\] 閃爍\[\([0-9]*\)\].*/\1/p' "$work/log" | tail -n 1)
[ -n "$flashes" ] && [ "$flashes" -gt 0 ] || fail "no price change flashed the three columns (\"$flashes\")"

# S: sorted by the last price, the key kept as the list leaves.
start "C_F10,S,ESC"
wait_for 60 traced "[國際指數報價列表] OUT [101] 排序[成交價]" || fail "S did not sort by the last price before ESC"
stop

# L: the next lower strips, saved and read by the rebuilt list.
start "C_F10,L"
wait_for 60 traced "[國際指數報價列表] OUT [491]" || fail "L did not rebuild the list"
wait_for 60 traced "Lower[0]" || fail "the rebuilt list did not take the lower state 0"
stop
echo "international quote list: Ctrl+F10 opens 491 with the server's world indexes; flashes, linkage 492, S and L"
