#!/usr/bin/env bash
# The task state of a window across a restart, headless, two screens against
# the test quote server: screen 1 goes down to 鴻海 (2317) and ENTER opens
# its tick screen (145); the program ends. Started again, screen 1 reopens
# the tick screen on 2317, not on the first stock of its list; the same for
# the Nikkei's international tick screen (492).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# Both screens; a key "N:NAME" waits for screen N.
start2() {
  keep_trace
  rm -f "$work/trace" "$work/log"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" \
    "$bin" --headless --monitors 800x600,800x600 --data "$data" --frame-dump "$work/frames" --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
}
# A first run takes the server's name tables, so that the next one's keys
# reach quote main screens that show the stocks: 台泥, 鴻海, 台積電, 長榮.
start2 ""
wait_for 90 opened 2 || fail "the quote main screens did not open"
stop "the first run"

start2 "1:DOWN,1:ENTER"
wait_for 90 traced "[RT_Tick] IN" || fail "ENTER on screen 1's second row did not open the tick screen"
stop "the run that left screen 1 on the tick screen"
traced "[RT_Tick] 2317 走勢筆數" || fail "screen 1's tick screen was not of 2317"

# No keys: the second screen reopens where it was left.
start2 ""
wait_for 90 traced "[RT_Tick] IN" || fail "screen 1 did not reopen its tick screen"
stop "the restarted run"
log
shown=$(grep -F "[RT_Tick] " "$work/log" | grep -F "走勢筆數" | sed 's/.*\[RT_Tick\] \([^ ]*\) .*/\1/' | tr '\n' ' ')
[ "$shown" = "2317 " ] || fail "screen 1 reopened its tick screen on ${shown:-nothing}, not on 2317"

# A world index: screen 1 types .NKI and ENTER opens the Nikkei's tick
# screen (492, by its symbol, not by a key); started again it reopens on NKI,
# not on the first index of the list.
# Without the task file both screens start again on the quote main screen.
# Screen 1's keys wait behind screen 0's first one, which its quote main
# screen takes only after the login, when the world indexes are known.
find "$data" -iname TASKMSET.Dat -delete
start2 "0:DOWN,1:TEXT:.NKI,1:ENTER"
wait_for 90 traced "[iNationalTickScreen] IN" || fail "typing .NKI on screen 1 did not open the international tick screen"
stop "the run that left screen 1 on the Nikkei"
traced "[iNationalTickScreen] NKI 走勢筆數" || fail "screen 1's international tick screen was not of NKI"
start2 ""
wait_for 90 traced "[iNationalTickScreen] IN" || fail "screen 1 did not reopen its international tick screen"
stop "the second restarted run"
log
shown=$(grep -F "[iNationalTickScreen] " "$work/log" | grep -F "走勢筆數" | sed 's/.*\[iNationalTickScreen\] \([^ ]*\) .*/\1/' | tr '\n' ' ')
[ "$shown" = "NKI " ] || fail "screen 1 reopened its international tick screen on ${shown:-nothing}, not on NKI"
echo "task state: screen 1 reopened its tick screen on 2317 and its international tick screen on NKI after restarts"
