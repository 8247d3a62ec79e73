#!/usr/bin/env bash
# The self-select editor on the quote main screen (code 144), headless
# against the test quote server, over a list file holding 1101 in list 2
# (USERST2.DAT): F10 opens the list menu, '3' and ENTER pick list 2, the
# editor opens on it; typing 2330 in the key-in box finds 台積電, ENTER adds
# it before 1101 and ESC saves: the screen then shows list 2 with both
# stocks live, and the next start's A_3 shows them again. Then a typed 23
# and ENTER show the code-prefix group of the stocks coded 23, whose second
# is added. The editor is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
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
# A short code shows its code-prefix group: "23" and ENTER put the stocks
# whose code begins 23 into the stock pane (the server's own, in its order)
# and add none; DOWN and ENTER add the second of them before 1101, ESC saves.
group=$("$server" --list-stocks | iconv -f CP950 -t UTF-8 -c | awk '$1 != "EMG" && $2 ~ /^23/ { print $2, $5 }')
count=$(printf '%s\n' "$group" | grep -c .)
[ "$count" -ge 2 ] || fail "the test server plays fewer than two stocks coded 23: $group"
first=$(printf '%s\n' "$group" | awk 'NR == 1 { print $1 }')
second=$(printf '%s\n' "$group" | awk 'NR == 2 { print $2 }')
want=$(printf '台泥\n%s\n' "$second" | sort | tr '\n' ' ')
"$mklistfile" "$data" "USERST2.DAT=0:1101" || fail "the list file was not rewritten"
run "F10,3,ENTER,TEXT:23,ENTER,DOWN,ENTER,ESC"
wait_for 120 traced "[C_UserSetDialog] USERST2.DAT" || fail "the editor did not open the third time"
wait_for 60 traced "[C_UserListModel] 23類股 shown on board 0: $count stocks from $first" ||
  fail "23 and ENTER did not show the group of the $count stocks coded 23 from $first"
wait_for 120 traced "[C_UserSetDialog] saved USERST2.DAT 2" || fail "the group's second stock was not the one added"
wait_for 60 shows || fail "list 2 does not show 1101 and $second live after the group"
stop "the group"
echo "self-select editor: F10 opened list 2, the typed 2330 was added and saved, and the list shows live;" \
  "23 showed its code-prefix group and its second stock was added"
