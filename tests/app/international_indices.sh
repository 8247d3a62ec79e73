#!/usr/bin/env bash
# The international indices screen (code 153) against the test quote
# server, headless: Alt+F7 on the quote main screen opens it with the ten
# default boxes, each bound to the server's world index or exchange rate
# and drawing its day (kept as PNG, copied to $TQ_SNAPSHOT_DIR when set);
# the screen writes RT_INDEX.DAT, TAB stores the change-rate mode, L steps
# the lower mode and rebuilds, ESC leads back to the quote main screen.
# Every wait is on what the program traces or writes.
set -euo pipefail
bin=$1
server=$2
dsdump=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "A_F7"
wait_for 60 traced "[國外重要指數] IN 框[10]" || fail "Alt+F7 did not open the international indices screen"
# The boxes bind when their kernel holds the record and draw once their
# ticks are there: the screen traces how many boxes show a day's line.
wait_for 120 traced "[國外重要指數] 走勢[10]" || fail "not every box drew the server's ticks"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the international indices screen"
settle 2
kept() { keep_frame intl; }
wait_for 30 kept || fail "the international indices screen's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/intl.png" "$TQ_SNAPSHOT_DIR/international-indices.png" || true
stop
traced "[國外重要指數] OUT [101]" || fail "the closing program did not leave the screen with 101"

settings() {
  local f
  f=$(find "$data" -iname rt_index.dat | head -n 1)
  [ -n "$f" ] && "$dsdump" "$f" >"$work/rt_index.txt" 2>&1
}
settings || fail "the screen wrote no RT_INDEX.DAT"
for s in JPY EUR TWD SHI KOR NAS DJI SP5 NKI HSI; do
  grep -qF "\"$s\"" "$work/rt_index.txt" || { cat "$work/rt_index.txt"; fail "RT_INDEX.DAT lacks the box $s"; }
done
grep -qF '"LOWER_ALL"' "$work/rt_index.txt" || { cat "$work/rt_index.txt"; fail "RT_INDEX.DAT lacks the lower mode"; }
grep -qF '"FALSE"' "$work/rt_index.txt" || { cat "$work/rt_index.txt"; fail "RT_INDEX.DAT lacks the change mode"; }

# TAB: the change rates, written at once.
start "A_F7,TAB"
wait_for 60 traced "[國外重要指數] IN 框[10]" || fail "Alt+F7 did not open the screen for TAB"
rate() { settings && grep -qF '"TRUE"' "$work/rt_index.txt"; }
wait_for 60 rate || { cat "$work/rt_index.txt"; fail "TAB did not store the change-rate mode"; }
stop
start "A_F7"
wait_for 60 traced "[國外重要指數] IN 框[10] 有資料[" || fail "Alt+F7 did not open the screen in rate mode"
traced "漲跌幅[1]" || fail "the screen did not enter the change-rate mode from RT_INDEX.DAT"
stop

# L: the next lower mode (5 gives 0), kept when the screen rebuilds.
start "A_F7,L"
wait_for 60 traced "[國外重要指數] OUT [153]" || fail "L did not rebuild the screen"
wait_for 60 traced "Lower[0]" || fail "the rebuilt screen did not take the lower mode 0"
stop
settings && grep -qF '"LOWER_NONE"' "$work/rt_index.txt" || { cat "$work/rt_index.txt"; fail "L did not store LOWER_NONE"; }

start "A_F7,ESC"
wait_for 60 traced "[國外重要指數] OUT [144]" || fail "ESC did not lead back"
wait_for 60 opened 2 || fail "ESC did not reopen the quote main screen"
stop
echo "international indices: Alt+F7 opens screen 153 with the server's ten symbols drawn; TAB, L and ESC"
