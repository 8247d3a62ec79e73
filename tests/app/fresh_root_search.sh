#!/usr/bin/env bash
# A new user's first search: over a fresh data root as mkhistory writes it
# (its sample first-generation formulas and conditions, no display-item
# settings), headless against the test quote server past the close, the
# smart selection 321 (the function menu's A, A), C, ENTER and ENTER choose
# a sample display item, ESC leaves the chooser and A searches the market
# with 條件1: a result list of at least one stock, and no "公式格式不合"
# (a display item that is a condition stopped the search at its first stock).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "fresh root search: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "智慧選股|DISP_TOTAL|格式|keys" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 60
[ -s "$data/SYSTEM/FORMULA.TXT" ] && [ -s "$data/SYSTEM/CONDITIO.TXT" ] ||
  fail "mkhistory wrote no sample formulas and conditions"
# After the close, so that the search runs on any configuration.
start_server "$server" --scenario tcp-realtime --start 14:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

start "C_F9,ESC,A,A,C,ENTER,ENTER,ESC,A"
wait_for 150 traced "[iSmartSelection1] IN" || fail "A and A on the function menu did not open screen 321"
wait_for 150 traced "DISP_TOTAL=" || fail "A on 321 showed no result screen"
log
total=$(grep -aF "DISP_TOTAL=" "$work/log" | tail -n 1 | sed 's/.*DISP_TOTAL=\([0-9]*\).*/\1/')
grep -qF "格式不合" "$work/log" && fail "the search stopped on a display item or condition of the wrong kind"
[ "${total:-0}" -ge 1 ] || fail "the search over the market kept no stock"
stop "the fresh root's search"
echo "fresh root search: a sample display item and 條件1 kept $total stocks"
