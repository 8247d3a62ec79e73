#!/usr/bin/env bash
# The run command as a user runs it (scripts/run.sh, on the programs built
# here, headless): TERM, INT and HUP to the command each end the terminal
# and the test server, then the command; no process of them stays behind.
# Each signal's run has its own data root, server address and trade-report
# port.
set -euo pipefail
bin=$1
server=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$bin")/../.." && pwd)
work=$(mktemp -d)
run_pid=""
left=()
cleanup() {
  local rc=$? p
  for p in "$run_pid" "${left[@]}"; do
    [ -n "$p" ] && kill -KILL "$p" 2>/dev/null || true
  done
  sanitizer_check || rc=1
  [ -z "${TWQUOTE_SHARED_SCOPE:-}" ] || rm -f /dev/shm/"$TWQUOTE_SHARED_SCOPE"*
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT
fail() {
  echo "run signals: $1"
  [ -e "$work/log" ] && tail -n 20 "$work/log"
  exit 1
}
. "$(dirname "$0")/session_lib.sh"
[ "$build/tools/quoteserver/quoteserver" -ef "$server" ] || fail "the server $server is not the build's ($build)"
# The command in a process group of its own with its signals as a terminal's
# command has them (a background job of a script would ignore INT).
set -m

# children PID NAME: the pids of PID's children named NAME.
children() { ps -o pid=,comm= --ppid "$1" 2>/dev/null | awk -v n="$2" '$2 == n { print $1 }'; }
up() {
  kill -0 "$run_pid" 2>/dev/null || fail "run.sh ended by itself: $(tail -n 5 "$work/run.out")"
  program=$(children "$run_pid" twquote)
  quotes=$(children "$run_pid" quoteserver)
  [ -n "$program" ] && [ -n "$quotes" ] && grep -q "^listening on" "$data/quoteserver.log" 2>/dev/null &&
    traced "[程式初始化] data root"
}

for sig in TERM INT HUP; do
  data=$work/$sig
  mkdir -p "$data/HIS"  # a history folder: run.sh writes none
  address=127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))
  port=$(free_port) || fail "no free port for the trade reports"
  rm -f "$work/trace" "$work/log"
  TWQUOTE_BUILD_DIR=$build TWQUOTE_DATA=$data TWQUOTE_SERVER_ADDRESS=$address TWQUOTE_DEAL_PORT=$port \
    TWQUOTE_SERVER_ARGS="--universe small --trade-report-port $port" TWQUOTE_TRACE_FILE="$work/trace" \
    TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.$sig.sock" \
    bash "$top/scripts/run.sh" --headless >"$work/run.out" 2>&1 &
  run_pid=$!
  wait_for 120 up || fail "$sig: the terminal and the server did not start under run.sh"
  left=("$program" "$quotes")
  kill -"$sig" "$run_pid"
  ended_within 120 "$run_pid" || fail "$sig: run.sh did not end"
  run_pid=""
  # run.sh waits for both before it exits: a pid still there is its child
  # left running (the cleanup kills it).
  kill -0 "$program" 2>/dev/null && fail "$sig to run.sh left the terminal running (pid $program)"
  kill -0 "$quotes" 2>/dev/null && fail "$sig to run.sh left the test server running (pid $quotes)"
  left=()
  case $sig in TERM) want=143 ;; INT) want=130 ;; HUP) want=129 ;; esac
  [ "$ended" = "$want" ] || fail "$sig: run.sh exited $ended, not $want: $(tail -n 5 "$work/run.out")"
  echo "run signals: $sig ended the terminal ($program), the server ($quotes) and run.sh ($ended)"
done
