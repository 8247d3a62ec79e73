#!/usr/bin/env bash
# The settings screen reached from the running terminal, headless against
# the test quote server: ESC on the quote main screen, S (系統服務) and E
# (系統設定). 畫面顯示, its row 電視牆輪播秒數 typed anew as 45 and the save
# answered Yes: CONFIG.DAT holds the new value, the change is traced by name
# and the configuration is read again. A second run leaves by 設定完成 and
# answers No: CONFIG.DAT stays byte for byte. A third dials the server by
# hand (2 on the main function list) and logs in again, and once more by
# the host name localhost. A fourth clears the
# market by hand (S, D, Y): the kernels, the old tables and the
# trade-report day log are cleared, and "手動清盤完成" shows.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 5
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data "TVWALLRefreshTime=30"

. "$(dirname "$0")/headless_program.sh"
# The configuration read again: its trace a second time.
reread() { log; [ "$(grep -cF "讀取單機Config[CONFIG.DAT]" "$work/log")" -ge 2 ]; }
# Page list DOWN x 3 (畫面顯示), ENTER into the columns, DOWN x 7 to the row,
# ENTER: the key-in dialog; HOME, DEL, DEL, 45, ENTER; ESC to the page list,
# ESC: the save question, Y; Q leaves the utilities menu.
start ESC,S,E,DOWN,DOWN,DOWN,ENTER,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,ENTER,HOME,DEL,DEL,TEXT:45,ENTER,ESC,ESC,Y,Q
wait_for 150 traced "[box] 確定儲存嗎? -> 1" || fail "S, E and the edit did not reach the save question"
wait_for 30 reread || fail "the configuration was not read again after the save"
stop "the save"
log
grep -qF "[menu] 系統服務 -> 69" "$work/log" || fail "E was not chosen on the system services list"
grep -qF "[設定異動]Name[電視牆輪播秒數] Value[30]=>[45]" "$work/log" || fail "the change is not traced"
[ "$(grep -cF '[設定異動]' "$work/log")" = 1 ] || fail "rows that did not change were traced: $(grep -F '[設定異動]' "$work/log")"
tr -d '\r' <"$data/CONFIG.DAT" | grep -qx "TVWALLRefreshTime=45" || fail "CONFIG.DAT lacks TVWALLRefreshTime=45"
# The re-read after the save: the configuration's trace once more after the change.
sed -n '/\[設定異動\]/,$p' "$work/log" | grep -qF "顯示緊急公告[" || fail "the configuration was not read again after the save"
[ -s "$data/SYSTEM/AUTOTELE.TIM" ] || fail "no AUTOTELE.TIM written"

cp "$data/CONFIG.DAT" "$work/config.saved"
# END on the page list (設定完成), ENTER: the question, N.
start ESC,S,E,END,ENTER,N
wait_for 150 traced "[box] 確定儲存嗎? -> 0" || fail "設定完成 did not lead to the save question"
settle 2
stop "No"
log
[ "$(grep -cF "讀取單機Config[CONFIG.DAT]" "$work/log")" = 1 ] || fail "No had the configuration read again"
cmp -s "$data/CONFIG.DAT" "$work/config.saved" || fail "No changed CONFIG.DAT"

# 2 on the main function list: the manual dial, preset with the server's
# address; ENTER dials it, and the program connects and logs in once more.
address=$(sed -n 's/^listening on \([0-9.]*\) .*/\1/p' "$work/server.log" | head -n 1)
# In real time again after the dial (its own login, not the start's).
relogged() { log; sed -n '/\[手動撥號\]/,$p' "$work/log" | grep -qF "=>[AP_STATUS_REAL_TIME]"; }
start ESC,2,ENTER
wait_for 150 traced "[手動撥號] 連線位置[$address]" || fail "2 did not dial $address by hand: $(grep -F "手動撥號" "$work/log")"
wait_for 150 relogged || fail "the dialled address was not logged in to again: $(sed -n '/\[手動撥號\]/,$p' "$work/log" | head -n 20)"
stop "the manual dial"

# The same dial by the host name localhost, typed over the selected preset,
# against a test server of its own on 127.0.0.1 (where localhost is): the
# connect step resolves the name and the program logs in again. The server
# ports there are the program's fixed ones; when something else holds them
# this part is left out, said, rather than failed.
kill "$server_pid" 2>/dev/null || true
ended_within 30 "$server_pid" || true
server_pid=""
rm -f "$work/server.log"
"$server" --address 127.0.0.1 --scenario tcp-realtime --interval 20 --start 10:00 \
  ${history_days[@]+"${history_days[@]}"} >"$work/server.log" 2>&1 &
server_pid=$!
local_started() { grep -q "^listening on" "$work/server.log" 2>/dev/null || ! kill -0 "$server_pid" 2>/dev/null; }
wait_for 180 local_started || fail "the test server on 127.0.0.1 did not start"
by_name=""
if grep -q "^listening on 127.0.0.1 " "$work/server.log"; then
  address=127.0.0.1
  program_data
  start ESC,2,TEXT:localhost,ENTER
  wait_for 150 traced "[手動撥號] 連線位置[localhost]" || fail "2 did not dial localhost by hand: $(grep -F "手動撥號" "$work/log")"
  wait_for 150 relogged || fail "localhost was not logged in to: $(sed -n '/\[手動撥號\]/,$p' "$work/log" | head -n 20)"
  stop "the dial by name"
  log
  sed -n '/\[手動撥號\] 連線位置/,$p' "$work/log" | grep -qF "DOMAIN (localhost)->(127.0.0.1)" ||
    fail "the dialled name was not resolved by the connect step"
  by_name=" and then localhost"
else
  echo "settings screen: 127.0.0.1's server ports are held; the dial by name is left out: $(cat "$work/server.log")"
  ended_within 30 "$server_pid" || true
fi
[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
[ -z "$server_pid" ] || ended_within 30 "$server_pid" || true
server_pid=""
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start again"

# S, D, Y: the manual clearing; the kernel manager clears every market and,
# while its routines are stopped, the old tables; the trade-report receiver
# (on, as USED_DEAL asks) restarts its day log.
program_data USED_DEAL=Y IPX_DEAL=Y
start ESC,S,D,Y,Q
wait_for 150 traced "[box] 確定執行清盤作業 -> 1" || fail "S, D did not ask to clear the market"
wait_for 150 traced "[手動清盤] the push set, the markets and the old tables are cleared" || fail "D did not clear the market"
wait_for 150 traced "☆★系統清盤完★☆" || fail "the old tables were not cleared by the manual clearing"
wait_for 150 traced "[C_TARNKernel] Receive[手動清盤] Clear End" || fail "the kernel manager did not end the clearing"
wait_for 150 traced "Deal 收到清盤包" || fail "the trade-report receiver did not restart its day log"
stop "the manual clearing"
log
grep -qF "●● RIKernel手動清盤 ●●" "$work/log" || fail "the futures kernel was not cleared by hand"
echo "settings screen: TVWALLRefreshTime=45 saved and read again; No kept CONFIG.DAT; 2 dialled the server${by_name} by hand and logged in again; D cleared the market"
