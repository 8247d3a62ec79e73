#!/usr/bin/env bash
# The one-stock broker ranking (code 212), headless against the test quote
# server, over a data root whose broker stores mkhistory wrote (TOP.DB,
# INFO.DB and the dealers' MII.DB): on the start screen's function menu
# (ESC from the spread list 476) B opens the broker menu, A and A (上市股票)
# the screen on the shuttle's current stock (the stock window asks first
# when there is none); ENTER twice takes the last stored day as the range.
# "?" and 2330 typed in the stock window list the brokers of 2330 with the
# dealers' line; C_S and ENTER
# show the first-N subtotal and write the window's subtotal.cfg; ESC hides
# it, C_PGDN steps to the next listed stock and computes it; ESC leaves.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
[ -s "$data/HIS/Broker/TOP.DB" ] || fail "mkhistory wrote no TOP.DB"
[ -s "$data/HIS/MII/MII.DB" ] || fail "mkhistory wrote no MII.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start "C_F9,ESC,B,A,A,ENTER,ENTER,?,TEXT:2330,ENTER,C_S,ENTER,ESC,C_PGDN,ESC,ESC"
wait_for 150 traced "[個股券商進出] " || fail "B, A and A on the function menu opened no one-stock ranking"
wait_for 60 traced "[個股券商進出] 2330 " || fail "? and 2330 computed nothing for 2330"
log
line=$(grep -F "[個股券商進出] 2330 " "$work/log" | head -n 1)
brokers=$(echo "$line" | sed 's/.*券商\([0-9]*\).*/\1/')
# the branches that traded 2330, and the dealers' line
[ "$brokers" -ge 2 ] || fail "the ranking has $brokers lines ($line)"
written() { [ -n "$(find "$data/SYSTEM" -maxdepth 1 -iname subtotal.cfg)" ]; }
wait_for 60 written || fail "C_S and ENTER wrote no subtotal.cfg"
cfg=$(find "$data/SYSTEM" -maxdepth 1 -iname subtotal.cfg)
[ "$(od -An -c "$cfg" | tr -d ' \n')" = 'NO=10\r\nSHEET=1000\r\n' ] || fail "subtotal.cfg holds $(od -An -c "$cfg")"
after2330() { log; sed -n '/\[個股券商進出\] 2330 /,$p' "$work/log" | grep -F "[個股券商進出] " | grep -vF "[個股券商進出] 2330 "; }
stepped() { [ -n "$(after2330)" ]; }
wait_for 60 stepped || fail "C_PGDN computed no other stock"
next=$(after2330 | head -n 1)
wait_for 60 traced "m_iFontSize[" || fail "the second ESC did not leave the screen"
stop "the ranking"
echo "broker one stock: 2330 with $brokers lines, subtotal.cfg written, C_PGDN: ${next#*] }"
