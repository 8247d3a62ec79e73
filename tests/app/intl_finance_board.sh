#!/usr/bin/env bash
# The international-finance board (code 471) against the test quote server,
# headless: C_F8 on the quote main screen opens it with a row for each of the
# server's international-finance commodities (the spot yen and three
# products in two months, with their near and far entries), kept as PNG
# (copied to $TQ_SNAPSHOT_DIR when set); DOWN sends the linkage texts only
# with IS_QuoControl=Y; C_J keeps the spot and near/far entries only and
# writes Index_EV.DAT; ENTER opens the tick board 473 of the cursor row;
# ESC leaves to the main menu.
# Every wait is on what the program traces or writes.
set -euo pipefail
bin=$1
server=$2
dsdump=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data "IS_QuoControl=Y"

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# listed FLAG: the rows of the last visit with the near/far flag FLAG.
listed() { log; sed -n "s/.*\[國際指數報價\] 商品\[[0-9]*\] 列\[\([0-9]*\)\] 近遠月\[$1\].*/\1/p" "$work/log" | tail -n 1; }
start "C_F8,DOWN"
wait_for 60 traced "[國際指數報價] 商品[" || fail "C_F8 did not open the international-finance board"
# The store maps the near/far entries some seconds after the login: the
# board sees its kernel's keys change and builds itself again.
all() { [ "$(listed 0)" = 13 ]; }
wait_for 60 all || fail "the board listed \"$(listed 0)\" rows, not the server's seven contracts and six near/far entries"
wait_for 30 traced "走勢畫面,473," || fail "DOWN did not send the linkage with IS_QuoControl=Y"
traced "技術分析," || fail "DOWN did not send the chart linkage"
# The snapshot once every contract has had its trades: some 1500 more
# packets of the server (it logs every 50th).
packets() { grep -c -- "-> market packet" "$work/server.log" 2>/dev/null || true; }
first=$(packets)
played() { [ "$(packets)" -ge $((first + 30)) ]; }
wait_for 120 played || fail "the server did not play on"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the board"
settle 2
kept() { keep_frame board; }
wait_for 30 kept || fail "the board's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/board.png" "$TQ_SNAPSHOT_DIR/intl-finance-board.png" || true
stop

# C_J: only the spot and the near/far entries (the yen and 3 x 2), written at once.
start "C_F8,C_J"
wait_for 60 traced "近遠月[1]" || fail "C_J did not rebuild the board with the near/far entries"
near() { [ "$(listed 1)" = 7 ]; }
wait_for 60 near || fail "with C_J the board listed \"$(listed 1)\" rows, not the yen and three near and far entries"
stop
f=$(find "$data" -iname index_ev.dat | head -n 1)
[ -n "$f" ] && [ "$(stat -c %s "$f")" = 58 ] || fail "C_J did not write the 58 bytes of Index_EV.DAT"

# ENTER: the tick board 473 of the cursor row's commodity (the first row's, whose key went out as linkage).
start "C_F8,ENTER"
wait_for 60 traced "[國際指數報價] OUT [473]" || fail "ENTER did not lead to the tick board 473"
stop
log
key=$(sed -n 's/.*連動\[走勢畫面,473,\([^]]*\)\].*/\1/p' "$work/log" | head -n 1)
[ -n "$key" ] && traced "[國際金融走勢圖] $key 下一畫面" || fail "the tick board did not show the row's commodity \"$key\""

# Without the linkage option nothing goes out.
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\nIS_QuoControl=N\r\n' "$address" >"$data/CONFIG.DAT"
start "C_F8,DOWN,DOWN,ESC"
wait_for 60 traced "[國際指數報價] OUT [101]" || fail "ESC did not leave the board"
stop
! traced "走勢畫面,473," || fail "the board sent the linkage with IS_QuoControl=N"
echo "international-finance board: C_F8 opens 471 with the server's commodities; linkage only with IS_QuoControl=Y; C_J keeps the near/far entries"
