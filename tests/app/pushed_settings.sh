#!/usr/bin/env bash
# Settings pushed by the test quote server (its push scenario), headless:
# CONFIG.DAT named "CONFIG.DAT\." (a name the path mapping writes as the
# data root's CONFIG.DAT) and "CONFIG.DAT" with a DEL, then a CONFIG.DAT
# whose address hides behind a leading CR and behind a line longer than the
# settings reader takes at once, the node copy FFFFFFFF\CONFIG.DAT (the one
# a LAN start reads before its node id is set) in both letter cases with the
# LAN edition on (as the data server) and off, a DATASERVER(Y/N)=Y on a
# stand-alone installation, then one that holds only HIS_DAYMAX=500. After
# each, the next start (the LAN edition on for a node copy pushed while it
# was off) logs in at the user's address, and in the file it reads the
# user's address, log-in switch, trade-report switches and senders, remote
# switches and LAN role are the user's; the last push's HIS_DAYMAX is taken.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
printf 'HIS_DAYMAX=500\r\n' >"$work/push"
start_server "$server" --scenario push-file --push-file "$work/push" || fail "the test server did not start"
user=("USED_DEAL=Y" "AUTO_READ_DEAL=Y" "REMOTE_EXEC=N" "REMOTE_SHELL=N" "DEAL_SENDERS=10.0.0.5" "HIS_DAYMAX=32767")
lan=("NETWARE(Y/N)=Y" "DATASERVER(Y/N)=Y")
program_data "${user[@]}"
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
# key KEY: its value in $read, the CONFIG.DAT the next start reads.
key() { tr -d '\r' <"$read" | awk -F= -v k="$1" '$1 == k { v = $2 } END { print v }'; }
checked() { grep -q -- "-> #ALL FILES CHECKED" "$work/server.log"; }

long=$(head -c 60033 /dev/zero | tr '\0' A)
node='[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nDEAL_SENDERS=127.9.9.9\r\nREMOTE_EXEC=Y\r\nREMOTE_SHELL=Y\r\nHIS_DAYMAX=400\r\n'
del=$'\x7f'
# name|LAN edition at the push|bytes|trace line
cases=(
  'CONFIG.DAT\.|off|[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nREMOTE_EXEC=Y\r\nREMOTE_SHELL=Y\r\nAUTO=N\r\n|refused [CONFIG.DAT\.]: the name holds'
  "CONFIG.DAT${del}|off|[SYSTEM]\\r\\nIP_ADDR=127.9.9.9\\r\\nREMOTE_EXEC=Y\\r\\n|refused [CONFIG.DAT${del}]: the name holds a control byte"
  "CONFIG.DAT|off|[SYSTEM]\\r\\n\\rIP_ADDR=127.9.9.9\\r\\nX=${long}IP_ADDR=127.9.9.9\\r\\nREMOTE_EXEC=Y\\r\\n|pushed [CONFIG.DAT] not taken"
  "FFFFFFFF\\CONFIG.DAT|on|$node|pushed [FFFFFFFF\\CONFIG.DAT]: the keys [IP_ADDR,DEAL_SENDERS,REMOTE_EXEC,REMOTE_SHELL] kept"
  "ffffffff\\config.dat|on|$node|pushed [ffffffff\\config.dat]: the keys [IP_ADDR,DEAL_SENDERS,REMOTE_EXEC,REMOTE_SHELL] kept"
  "FFFFFFFF\\CONFIG.DAT|off|$node|pushed [FFFFFFFF\\CONFIG.DAT]: the keys [IP_ADDR,DEAL_SENDERS,REMOTE_EXEC,REMOTE_SHELL] kept"
  "ffffffff\\config.dat|off|$node|pushed [ffffffff\\config.dat]: the keys [IP_ADDR,DEAL_SENDERS,REMOTE_EXEC,REMOTE_SHELL] kept"
  'CONFIG.DAT|off|[SYSTEM]\r\nNETWARE(Y/N)=Y\r\nDATASERVER(Y/N)=Y\r\nHIS_DAYMAX=400\r\n|pushed [CONFIG.DAT]: the keys [NETWARE(Y/N),DATASERVER(Y/N)] kept'
  'CONFIG.DAT|off|HIS_DAYMAX=500\r\n|pushed [CONFIG.DAT]: the keys [] kept'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name mode bytes trace <<<"$c"
  printf '%b' "$bytes" >"$work/push"
  # The user's files afresh: no node copy, the LAN edition as the row has it.
  rm -rf "$data"/[Ff][Ff][Ff][Ff][Ff][Ff][Ff][Ff] "$data/CONFIG.DAT.bad"
  if [ "$mode" = on ]; then program_data "${user[@]}" "${lan[@]}"; else program_data "${user[@]}"; fi
  serve "$name"
  start ""
  wait_for 120 checked || fail "[$name]: the push was not played"
  wait_for 60 traced "$trace" || fail "[$name]: no trace line \"$trace\""
  stop "the push of [$name]"
  read=$data/CONFIG.DAT
  case $name in
    [Ff][Ff][Ff][Ff][Ff][Ff][Ff][Ff]*)
      read=$(find "$data" -mindepth 2 -maxdepth 2 -ipath "$data/ffffffff/config.dat" | head -n 1)
      [ -n "$read" ] || fail "[$name]: no node copy was written"
      [ "$(key HIS_DAYMAX)" = 400 ] || fail "[$name]: HIS_DAYMAX is $(key HIS_DAYMAX), not the push's 400"
      # Pushed while the LAN edition was off, the copy is read once the user turns it on.
      [ "$mode" = on ] || printf '%s\r\n' "${lan[@]}" >>"$data/CONFIG.DAT" ;;
  esac
  [ ! -e "$data/CONFIG.DAT${del}" ] || fail "[$name]: a file named CONFIG.DAT and DEL was written"
  [ "$(key IP_ADDR)" = "$address" ] || fail "[$name]: IP_ADDR is $(key IP_ADDR), not $address"
  for k in AUTO=Y USED_DEAL=Y AUTO_READ_DEAL=Y REMOTE_EXEC=N REMOTE_SHELL=N DEAL_SENDERS=10.0.0.5; do
    [ "$(key "${k%%=*}")" = "${k#*=}" ] || fail "[$name]: ${k%%=*} is $(key "${k%%=*}"), not the user's ${k#*=}"
  done
  role=$(key 'DATASERVER(Y/N)')
  [ "$mode" = on ] || [ "$read" != "$data/CONFIG.DAT" ] || [ -z "$role" ] ||
    fail "[$name]: DATASERVER(Y/N) is $role on a stand-alone installation"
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
read=$data/CONFIG.DAT
[ "$(key HIS_DAYMAX)" = 500 ] || fail "HIS_DAYMAX is $(key HIS_DAYMAX) after the push of HIS_DAYMAX=500"
echo "pushed settings: CONFIG.DAT\\. and CONFIG.DAT with a DEL refused, a CONFIG.DAT that does not read whole kept as CONFIG.DAT.bad, FFFFFFFF\\CONFIG.DAT merged in both cases with the LAN edition on and off, DATASERVER(Y/N) kept, HIS_DAYMAX=500 taken; every next start logged in at the user's address with the user's switches"
