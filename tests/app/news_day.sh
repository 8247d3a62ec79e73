#!/usr/bin/env bash
# The news kernel against the test server's "news" scenario, headless: the
# server sends its table with holes, the kernel asks for the missing serials
# and the server sends them again; then a header of the next day. The day
# file holds every item of the table (read with the sqlite3 shell), the
# advisor source's featured-quote story became NEWS\0123.Q01, and the next
# day has a file of its own. Ctrl+N then opens the viewer on the served
# headlines.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs sqlite3
start_server "$server" --scenario news --interval 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

served() { grep -qF -- "$1" "$work/server.log"; }
start ""
wait_for 120 served "-> news scenario:" || fail "the server did not play its news table"
for hole in "1020 6..6" "1020 4..4" "1021 2..2"; do
  wait_for 90 served "news request $hole" || fail "the kernel did not ask for $hole"
done
wait_for 60 served "-> news of the next day" || fail "the server did not send the next day"
days() { [ "$(ls "$data/NEWS" | grep -c '^..-..-..\.N$')" -ge 2 ]; }
wait_for 60 days || fail "the next day's file was not made"
stop "the news day"

first=$(ls "$data/NEWS" | grep '^..-..-..\.N$' | sort | head -n 1)
q() { sqlite3 "$data/NEWS/$first" "$1"; }
[ "$(q 'SELECT count(*) FROM RtNews')" = 14 ] || fail "the day file $first holds $(q 'SELECT count(*) FROM RtNews') items, not 14"
[ "$(q "SELECT group_concat(iSourceType || '/' || iSerialNo, ' ') FROM (SELECT * FROM RtNews WHERE iSourceType IN (1020, 1021) ORDER BY 1, 2)")" = \
  "1020/1 1020/2 1020/3 1020/4 1020/5 1020/6 1020/7 1021/1 1021/2 1021/3" ] || fail "the general items of $first are not complete"
[ "$(q 'SELECT tHeadline, tStocks, tTypes, iImportance FROM RtNews WHERE iSourceType=1020 AND iSerialNo=1')" = \
  "TSMC raises capex|2330|14|1" ] || fail "1020/1 was not split into headline, stocks and types"
[ "$(q 'SELECT length(tStory) FROM RtNews WHERE iSourceType=1020 AND iSerialNo=3')" = 170 ] ||
  fail "the story of five fragments was not joined"
[ "$(q 'SELECT group_concat(iSerialNo) FROM RtNews WHERE iSourceType=9966')" != "" ] || fail "no emergency item was stored"
[ -s "$data/NEWS/0123.Q01" ] || fail "the featured-quote story did not write NEWS\\0123.Q01"
# Ctrl+N on the quote main screen, ENTER on the first source (1029, read as
# 1020): the viewer lists the day's headlines the restart loaded.
start "C_N,ENTER"
wait_for 120 traced "[C_RealtimeNewsViewer] 來源[1020] 新聞[" || fail "Ctrl+N did not open the news viewer on 1020"
snapshot news-viewer
stop "the news viewer"
echo "news_day: the kernel asked for the table's holes, the day file $first holds all 14 items, 0123.Q01 was written and the next day has its file"
