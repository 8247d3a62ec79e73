#!/usr/bin/env bash
# The self-select editor on the quote main screen (code 144), headless
# against the test quote server, over a list file holding 1101 in list 2
# (USERST2.DAT): F10 opens the list menu, '3' and ENTER pick list 2, the
# editor opens on it; typing 2330 in the key-in box finds 台積電, ENTER adds
# it before 1101 and ESC saves: the screen then shows list 2 with both
# stocks live, and the next start's A_3 shows them again. The editor is kept
# as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mklistfile=$3
work=$(mktemp -d)
fail() {
  echo "self-select editor: $1"
  [ -e "$work/cells.0" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.0" | head -n 8
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/quote_screen_runs.sh"
want=$(printf '台泥\n台積電\n' | sort | tr '\n' ' ')
shows() { [ "$(names)" = "$want" ] && [ "$(live)" = "$want" ]; }

first_start
"$mklistfile" "$data" "USERST2.DAT=0:1101" || fail "the list file was not written"

# The editor open on list 2 with the typed search; kept as a picture.
run "F10,3,ENTER,TEXT:2330"
wait_for 120 traced "[C_UserSetDialog] USERST2.DAT" || fail "F10, 3 and ENTER did not open the editor on list 2"
wait_for 30 traced "[keys] '0'" || fail "the typed code did not reach the editor"
settle 2
snapshot self_select_editor
stop "the editor"

# Added and saved: the screen shows list 2 with both stocks live.
run "F10,3,ENTER,TEXT:2330,ENTER,ESC"
wait_for 120 traced "[C_UserSetDialog] USERST2.DAT" || fail "the editor did not open the second time"
wait_for 120 traced "[C_UserSetDialog] saved USERST2.DAT 2" || fail "ENTER and ESC did not save the list with two stocks"
wait_for 60 shows || fail "list 2 does not show 1101 and 2330 live after the editor"
snapshot self_select_saved
stop "the save"

# The next start's A_3 shows the saved list.
run "A_3"
wait_for 120 opened 2 || fail "A_3 did not rebuild the screen"
wait_for 60 shows || fail "the saved list 2 does not show 1101 and 2330 live"
stop "A_3"
echo "self-select editor: F10 opened list 2, the typed 2330 was added and saved, and the list shows live"
