#!/usr/bin/env bash
# The connection's status box goes when the login it tells of ends: the
# program, headless with the drawn-text check on, stands on a screen; the test
# server on loopback is stopped, so the link breaks and the status box says
# the link is being made ("連線中...") and the login ("登錄中..."); the server
# comes back on the same address, the session reaches real time again, and
# after more than a minute on that screen the check finds no status message
# still standing ('left'). Each screen in a start of its own: the quote main
# screen, the robot's settings and the second screening's groups.
#
# The check's minute is the run's length: the three screens go at once, each
# in a run of its own (`status_box_erased.sh BIN SERVER 'CODE|KEYS|ENTRY'`,
# its own test server, data root and program), instead of three minutes one
# after the other.
set -euo pipefail
bin=$1
server=$2
if [ $# -lt 3 ]; then
  outs=$(mktemp -d)
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$outs"' EXIT
  while IFS= read -r row; do
    bash "$0" "$bin" "$server" "$row" >"$outs/${#pids[@]}" 2>&1 &
    pids+=($!)
  done <<'ROWS'
144||[iQuoteMain] IN
326|ESC,A,I|[iRobotSettings] IN
322|ESC,A,Z|[智慧選股二代] 組    別
ROWS
  rc=0
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || rc=1
    cat "$outs/$i"
  done
  pids=()
  exit "$rc"
fi
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
server_args=(--scenario tcp-realtime)
start_server "$server" "${server_args[@]}" || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

# The first start restarts its cycle on the server's name table.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"

export TWQUOTE_INK_CHECK=1
# since MARK TEXT: TEXT is in the trace after the line MARK.
since() {
  log
  awk -v mark="$1" -v want="$2" 'index($0, mark) { on = 1 } on && index($0, want) { found = 1 } END { exit !found }' "$work/log"
}
restarts=0
while IFS='|' read -r code keys entry; do
  start "$keys"
  wait_for 120 traced "$entry" || fail "$code did not open"
  wait_for 60 since "$entry" "=>[AP_STATUS_REAL_TIME]" || wait_for 60 traced "=>[AP_STATUS_REAL_TIME]" ||
    fail "$code: the session did not reach real time"
  settle 2
  stop_server
  restarts=$((restarts + 1))
  wait_for 60 since "$entry" "[Status] 連線中..." || fail "$code: the status box did not tell of the link being made"
  # The server back on its address, its fixed ports.
  "$server" --address "$address" "${server_args[@]}" >"$work/server.$restarts.log" 2>&1 &
  server_pid=$!
  back() { grep -q "^listening on" "$work/server.$restarts.log" 2>/dev/null || ! kill -0 "$server_pid" 2>/dev/null; }
  wait_for 60 back || fail "$code: the test server did not start again"
  grep -q "^listening on" "$work/server.$restarts.log" || fail "$code: the test server did not listen again: $(tail -c 300 "$work/server.$restarts.log")"
  wait_for 180 since "[Status] 登錄中..." "=>[AP_STATUS_REAL_TIME]" || fail "$code: the login did not end in real time"
  # The drawn-text check tells a status message a minute after it was drawn.
  settle 75
  log
  if grep -aF "[ink]" "$work/log" | grep -aF ': left "'; then
    fail "$code: a status message still stands after the login ended"
  fi
  grep -qF "$entry" "$work/log" || fail "$code: left its screen"
  stop "$code"
  echo "status box erased: $code"
done <<<"$3"
