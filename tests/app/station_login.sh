#!/usr/bin/env bash
# The station's login id, headless against the test quote server that
# assigns station 517 after each accepted login (#HELLO_AP): a first start on
# a fresh data root logs in with id 1 (no station yet) and word 0, answers the
# assignment with $NEW_TELE, and its teardown keeps rack 1, channel 1 and
# station 517 in SYSTEM\USER_ID.DAT; the next start logs in with id 517.
# The bulletin NEWS00.DOC in the data root is shown once the link is up, for
# the seconds its title names, and its date is kept in SYSTEM\NEWS00.DAT.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
fail() {
  echo "station login: $1"
  [ -e "$work/server.log" ] && grep -aE "login|HELLO|NEW_TELE" "$work/server.log" | tail -n 20
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -v pNewItem | tail -n 30
  exit 1
}

start_server "$server" --scenario tcp-realtime --interval 20 --station 517 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
logins() { grep -aoE "<- login id=[0-9]+ word=[0-9]+" "$work/server.log" | sed 's/^<- //' | sort -u | tr '\n' ' '; }

# A bulletin as the server's office writes one: its title line names one second.
printf '盤前公告(1)\r\n今日開盤時間不變。\r\n' | iconv -f UTF-8 -t CP950 >"$data/NEWS00.DOC"
bulletin_day=$(date -u -r "$data/NEWS00.DOC" +%Y%m%d)
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
wait_for 30 grep -q "NEW_TELE noted" "$work/server.log" || fail "the assignment was not answered with NEW_TELE"
stop "the first start"
traced "[box] 盤前公告 (NEWS00.DOC, 1 s)" || fail "the connect step did not show the bulletin NEWS00.DOC"
marker=$(find "$data" -maxdepth 2 -ipath "$data/system/news00.dat" | head -n 1)
[ -n "$marker" ] && [ "$(cat "$marker")" = "$bulletin_day" ] || fail "SYSTEM\\NEWS00.DAT does not hold the bulletin's date $bulletin_day"
[ "$(logins)" = "login id=1 word=0 " ] || fail "the first start logged in as: $(logins)"
kept=$(od -An -tx1 "$data/SYSTEM/USER_ID.DAT" | tr -d ' \n')
[ "$kept" = "010001000502" ] || fail "USER_ID.DAT holds $kept, not rack 1, channel 1, station 517"

before=$(grep -c "<- login id=" "$work/server.log")
start ""
later() { [ "$(grep -c "<- login id=" "$work/server.log")" -gt "$before" ]; }
wait_for 120 later || fail "the second start did not log in"
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the second start did not reach the quote main screen"
stop "the second start"
second=$(grep -aoE "<- login id=[0-9]+ word=[0-9]+" "$work/server.log" | tail -n +$((before + 1)) | sed 's/^<- //' | sort -u | tr '\n' ' ')
[ "$second" = "login id=517 word=0 " ] || fail "the second start logged in as: $second"
echo "station login: first start id 1 with the bulletin shown, station 517 kept in USER_ID.DAT, second start id 517"
