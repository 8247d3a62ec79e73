#!/usr/bin/env bash
# Settings pushed by the test quote server (its push scenario), headless:
# CONFIG.DAT named "CONFIG.DAT\." (a name the path mapping writes as the
# data root's CONFIG.DAT), then a CONFIG.DAT whose address hides behind a
# leading CR and behind a line longer than the settings reader takes at
# once, then one that holds only HIS_DAYMAX=500. After each, the next
# start logs in at the user's address, and the user's address, log-in
# switch, trade-report switches and remote switches are the user's; the
# last push's HIS_DAYMAX is taken.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
printf 'HIS_DAYMAX=500\r\n' >"$work/push"
start_server "$server" --scenario push-file --push-file "$work/push" || fail "the test server did not start"
program_data "USED_DEAL=Y" "AUTO_READ_DEAL=Y" "REMOTE_EXEC=N" "REMOTE_SHELL=N" "HIS_DAYMAX=32767"
. "$(dirname "$0")/headless_program.sh"

# serve NAME: the test server again on the same address, pushing $work/push as NAME.
serve() {
  stop_server
  rm -f "$work/server.log"
  "$server" --address "$address" --scenario push-file --push-file "$work/push" --push-name "$1" >"$work/server.log" 2>&1 &
  server_pid=$!
  listening() { grep -q "^listening on" "$work/server.log" 2>/dev/null; }
  wait_for 60 listening || fail "the test server did not start again on $address"
}
logins() { grep -c "TCP <- login name" "$work/server.log" 2>/dev/null || true; }
key() { tr -d '\r' <"$data/CONFIG.DAT" | awk -F= -v k="$1" '$1 == k { v = $2 } END { print v }'; }
checked() { grep -q -- "-> #ALL FILES CHECKED" "$work/server.log"; }

long=$(head -c 60033 /dev/zero | tr '\0' A)
cases=(
  'CONFIG.DAT\.|[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nREMOTE_EXEC=Y\r\nREMOTE_SHELL=Y\r\nAUTO=N\r\n|refused [CONFIG.DAT\.]: the name holds'
  "CONFIG.DAT|[SYSTEM]\\r\\n\\rIP_ADDR=127.9.9.9\\r\\nX=${long}IP_ADDR=127.9.9.9\\r\\nREMOTE_EXEC=Y\\r\\n|pushed [CONFIG.DAT] not taken"
  'CONFIG.DAT|HIS_DAYMAX=500\r\n|pushed [CONFIG.DAT]: the keys [] kept'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name bytes trace <<<"$c"
  printf '%b' "$bytes" >"$work/push"
  rm -f "$data/CONFIG.DAT.bad"
  serve "$name"
  start ""
  wait_for 120 checked || fail "[$name]: the push was not played"
  wait_for 60 traced "$trace" || fail "[$name]: no trace line \"$trace\""
  stop "the push of [$name]"
  [ "$(key IP_ADDR)" = "$address" ] || fail "[$name]: IP_ADDR is $(key IP_ADDR), not $address"
  for k in AUTO=Y USED_DEAL=Y AUTO_READ_DEAL=Y REMOTE_EXEC=N REMOTE_SHELL=N; do
    [ "$(key "${k%%=*}")" = "${k#*=}" ] || fail "[$name]: ${k%%=*} is $(key "${k%%=*}"), not the user's ${k#*=}"
  done
  case $trace in
    *"not taken"*) cmp -s "$data/CONFIG.DAT.bad" "$work/push" || fail "[$name]: CONFIG.DAT.bad is not the push" ;;
  esac
  [ -z "$(find "$data" -name '*.part')" ] || fail "[$name]: a part of the push is left"
  # The next start logs in where the user's file says.
  before=$(logins)
  start ""
  more() { [ "$(logins)" -gt "$before" ]; }
  wait_for 120 more || fail "[$name]: the next start did not log in at $address"
  stop "the start after the push of [$name]"
done
[ "$(key HIS_DAYMAX)" = 500 ] || fail "HIS_DAYMAX is $(key HIS_DAYMAX) after the push of HIS_DAYMAX=500"
echo "pushed settings: CONFIG.DAT\\. refused, a CONFIG.DAT that does not read whole kept as CONFIG.DAT.bad, HIS_DAYMAX=500 taken; every next start logged in at the user's address with the user's switches"
