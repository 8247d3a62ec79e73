#!/usr/bin/env bash
# The price-volume table (code 351), headless against the test quote server
# over the history mkhistory writes: on the quote main screen the cursor
# goes to 2330 and Ctrl+F5 opens its table. While the server trades, today's
# distribution grows: the screen says its newest day's prices and volume
# when it opens and when it ends, and the volume at the end is larger. A
# second run steps the three views with TAB (PQ.SAV keeps the last one) and
# leaves by ESC for the stock's tick screen (145); a third opens in the view
# kept. The frames are kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
mkhistory=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
history_root --days 60 --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
[ -s "$data/HIS/PQL/2/3/2330" ] || fail "mkhistory wrote no price-volume history of 2330"

. "$(dirname "$0")/headless_program.sh"
count() { log; grep -cF -- "$1" "$work/log" || true; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }
# The volume of the newest day the screen said at IN or OUT.
said() { log; grep -F "[分價量表] $1 2330 " "$work/log" | tail -n 1 | sed 's/.*量\[\([0-9]*\)\].*/\1/'; }

# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
start DOWN,DOWN,C_F5
wait_for 150 traced "[分價量表] IN 2330" || fail "Ctrl+F5 on 2330 did not open the price-volume table"
traced "[iPQScreenMain] IN" || fail "the table was not entered as screen 351's entry"
traced "[壓力] 價[" && traced "[支撐] 價[" || fail "no pressure and support levels were computed"
at_least "[支撐] 價[" 1
# Some trades of 2330 reach the screen (its volume changes three times).
"$ddeclient" --socket "$work/dde.sock" --count 4 2330 VOLUME >"$work/dde.out" 2>&1 || fail "2330 did not trade"
snapshot price_volume_table
stop "the price-volume table"
opened_volume=$(said IN)
closed_volume=$(said OUT)
[ -n "$opened_volume" ] && [ -n "$closed_volume" ] || fail "the table did not say today's volume at IN and OUT"
[ "$closed_volume" -gt "$opened_volume" ] ||
  fail "today's distribution did not grow with the trades: $opened_volume at IN, $closed_volume at OUT"

# TAB twice: by price, then by volume; ESC leads to the stock's tick screen.
# (The quote main screen reopens on the row it was left on.)
start DOWN,DOWN,C_F5,TAB,TAB,ESC
wait_for 150 traced "[iPQScreenMain] OUT" || fail "ESC did not leave the price-volume table"
wait_for 60 traced "[RT_Tick] IN" || fail "ESC did not lead to the tick screen"
stop "the views"
save=$(find "$data" -name PQ.SAV | head -n 1)
[ -n "$save" ] || fail "no PQ.SAV"
[ "$(stat -c %s "$save")" = 24 ] || fail "PQ.SAV is not 24 bytes"
[ "$(od -An -tu2 -j10 -N2 "$save" | tr -d ' ')" = 2 ] || fail "PQ.SAV does not keep the last view (2)"
# The next visit opens in that view.
start C_F5
wait_for 150 traced "[分價量表] IN " || fail "the third visit did not open the table"
snapshot price_volume_by_quantity
stop "the saved view"
