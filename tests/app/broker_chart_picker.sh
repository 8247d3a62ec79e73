#!/usr/bin/env bash
# The broker-branch picker of a branch's day chart, headless against the
# test quote server, over a data root whose broker stores mkhistory wrote:
# on the function menu B, D and A open screen 215's picker, ENTER takes
# branch 1020 and ENTER twice the last stored day; ENTER on the top row
# opens 1020's day chart of that stock. There '#' opens the picker over the
# chart's branches, DOWN and ENTER take the next one, 1160, and the chart
# stays open on it; ESC leaves it and ESC the ranking.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
[ -s "$data/HIS/Broker/INFO.DB" ] || fail "mkhistory wrote no INFO.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start "C_F9,ESC,B,D,A,ENTER,ENTER,ENTER,ENTER,WAIT:3000,#,DOWN,ENTER,WAIT:2000,ESC,WAIT:1000,ESC"
wait_for 150 traced "_rText[1020 模擬1020]" || fail "the ranking's picker did not take branch 1020"
wait_for 90 traced "[Tek] 日線 IN" || fail "ENTER on the ranking opened no branch chart"
wait_for 60 traced "_rText[1160 模擬1160]" || fail "'#' on the branch chart did not pick the next branch 1160"
# ESC on the chart comes back to the ranking, ESC there leaves it.
wait_for 60 traced "[券商選股排行] 離開 101" || fail "ESC did not leave the branch chart and the ranking"
stop "the picker"
log
grep -qF "not attached: the broker-branch chooser" "$work/log" && fail "the chart traced that its picker is not attached"
echo "broker chart picker: '#' on 1020's chart took branch 1160"
