#!/usr/bin/env bash
# A server that keeps the connection open but stops sending: the program,
# headless, reaches the test quote server through a proxy on loopback that
# stops passing the server's bytes some seconds into the first session. The
# keep-alive (its period shortened by TWQUOTE_KEEPALIVE_SECONDS, the
# program's own is 25 s) finds four of its packets unanswered with nothing
# else received while the last date packet said the stocks trade, breaks the
# link as a closed socket would, the status tells it, and the session
# connects again through the proxy, now passing.
set -euo pipefail
bin=$1
server=$2
proxy_script=$3
work=$(mktemp -d)
proxy_pid=""
fail() {
  echo "silent feed: $1"
  [ -e "$work/proxy.log" ] && sed 's/^/proxy: /' "$work/proxy.log"
  [ -e "$work/log" ] && grep -aE "WTFC|TcpManager|TCP_DISCONNECT|連線|status|LTS" "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
trap 'kill "$proxy_pid" 2>/dev/null || true; cleanup' EXIT
# On the clock at 10:00: its date packets say the stocks trade.
start_server "$server" --scenario tcp-realtime --start 10:00 --rate 0.1 || fail "the test server did not start"
server_address=$address
# The proxy on a loopback address of its own, as the server is.
for _ in 1 2 3 4 5 6 7 8; do
  address=127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))
  [ "$address" != "$server_address" ] || continue
  python3 "$proxy_script" "$address" "$server_address" 10 240 >"$work/proxy.log" 2>&1 &
  proxy_pid=$!
  proxy_up() { grep -q "^listening on" "$work/proxy.log" 2>/dev/null || ! kill -0 "$proxy_pid" 2>/dev/null; }
  wait_for 30 proxy_up || fail "the proxy did not start"
  grep -q "^listening on" "$work/proxy.log" && break
  proxy_pid=""
done
[ -n "$proxy_pid" ] || fail "no loopback address was free for the proxy"
program_data
. "$(dirname "$0")/headless_program.sh"
proxied() { grep -qF "$1" "$work/proxy.log"; }
logins() { grep -c "TCP <- login name" "$work/server.log" || true; }

export TWQUOTE_KEEPALIVE_SECONDS=2
begin=$(date +%s)
start ""
wait_for 120 proxied "session 1 opened" || fail "the program did not connect through the proxy"
wait_for 120 opened 1 || fail "the quote main screen did not open"
wait_for 60 proxied " stalled" || fail "the proxy did not stall a session"
stalled_session=$(grep -oE "session [0-9]+ stalled" "$work/proxy.log" | grep -oE "[0-9]+")
logins_before=$(logins)
stalled=$(date +%s)
wait_for 100 traced "keep-alives unanswered: the link is broken" || fail "the silent link was not taken as broken"
wait_for 30 traced "[C_TcpManager] 通知AP，目前與LTS連線中斷" || fail "the program was not told of the broken link"
# After the break the session's state leaves real time, the status line says
# the link is being made again, and real time comes back.
after_break() {
  log
  awk -v want="$1" '/keep-alives unanswered: the link is broken/ { on = 1 } on && index($0, want) { found = 1 } END { exit !found }' "$work/log"
}
wait_for 30 after_break "[AP_STATUS_REAL_TIME]=>[" || fail "the session's state did not leave real time"
wait_for 30 after_break "tatus] 連線中..." || fail "the status did not show the link being made again"
wait_for 60 proxied "session $((stalled_session + 1)) opened" || fail "the session did not connect again"
wait_for 60 eval '[ "$(logins)" -gt "$logins_before" ]' || fail "the server saw no login after the stall"
wait_for 60 after_break "=>[AP_STATUS_REAL_TIME]" || fail "real time did not come back"
back=$(date +%s)
[ $((back - stalled)) -le 200 ] || fail "the reconnect took $((back - stalled)) s after the stall"
stop "the silent feed run"
echo "silent feed: the stalled link was broken and the session back $((back - stalled)) s after the stall ($((back - begin)) s in all)"
