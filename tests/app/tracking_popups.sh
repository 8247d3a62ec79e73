#!/usr/bin/env bash
# The tracking systems' popups against the test quote server, headless: with
# IWARDEN.TXT tracking 2330 (a big-trade threshold of 1 lot, so every trade
# of it counts) and 鐵衛's window and beep on (SYSTEM\POPUP1.DAT), a trade of
# 2330 pops the 鐵衛 window up in the first screen's corner (frame kept as
# PNG, copied to $TQ_SNAPSHOT_DIR when set) and writes the day's history
# POPUPHIS\YYYYMMDD.POP with its index. A second start answers a popup with
# Enter, which opens the tick screen 145 of 2330 (frame kept as PNG too).
# IWARDEN.TXT holds its line in the add-on's scrambled form.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "tracking_popups: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
# The line "2330,1" with its line end, scrambled (as the add-on keeps it).
printf '\xec\xed\xef\xec\xee\xf3\r\n' >"$data/IWARDEN.TXT"
mkdir -p "$data/SYSTEM"
printf '\x01\x01\x00\x00' >"$data/SYSTEM/POPUP1.DAT"

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[Tracking] started" || fail "the tracking did not start"
wait_for 240 traced "[Tracking] popup 鐵衛主力追蹤" || fail "no 鐵衛 popup of 2330 came up"
settle 1
cp "$work/frames/screen0.png" "$work/tracking-popup.png" || fail "the frame of the popup does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/tracking-popup.png" "$TQ_SNAPSHOT_DIR/tracking-popup.png" || true
stop "the popup"

day=$(ls "$data/POPUPHIS" | grep -E '^[0-9]{8}\.POP$' | head -n 1)
[ -n "$day" ] || fail "no day history in POPUPHIS: $(ls "$data/POPUPHIS")"
grep -q ",2330," "$data/POPUPHIS/$day" || fail "the day history holds no line of 2330"
[ -e "$data/POPUPHIS/HISFILE.IDX" ] || fail "no HISFILE.IDX beside the day history"
[ "$(stat -c %s "$data/SYSTEM/POPUP1.DAT")" = 4 ] || fail "POPUP1.DAT was not written back whole"

# Enter on a popup (a key only a popup's wait takes) opens 2330's tick screen.
start "POPUP:ENTER"
wait_for 240 traced "[keys] POPUP:ENTER" || fail "no popup took Enter"
wait_for 60 traced "[RT_Tick] IN" || fail "Enter on the popup did not open the tick screen 145"
snapshot tracking-jump
stop "the jump"
traced "[RT_Tick] 2330 " || fail "the tick screen opened from the popup was not 2330's"
echo "tracking_popups: a trade of 2330 popped the 鐵衛 window up and went to $day with its index; Enter on a popup opened 145 of 2330"
