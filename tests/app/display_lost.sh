#!/usr/bin/env bash
# The window backend loses its X server while the quote main screen shows
# live quotes: the program ends by itself the orderly way, as when its
# windows are closed, with exit code 0 and the books saved. Every wait is on
# something the program shows, bounded generously, never a fixed pause.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
work=$(mktemp -d)
xvfb_pid=""
server_pid=""
program_pid=""
# A program stuck in its exit after the display went ignores SIGTERM.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq $((25 * wait_factor))); do kill -0 "$1" 2>/dev/null || break; sleep 0.2; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  local rc=$? p
  for p in "$program_pid" "$server_pid" "$xvfb_pid"; do
    [ -n "$p" ] && stop "$p"
  done
  # A sanitizer's report fails the run, whatever its checks found.
  sanitizer_check || rc=1
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

fail() {
  echo "display lost: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | tail -n 40
  [ -e "$work/out" ] && tail -n 20 "$work/out"
  exit 1
}

. "$(dirname "$0")/session_lib.sh"

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
# The private X server has no session bus, and the run says so: without an
# address the D-Bus library (under SDL's video start) tries to launch a bus,
# and that failed launch loses its read buffer.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

start_server "$server" --scenario tcp-realtime --interval 20

data=$work/data
mkdir -p "$data"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --display window --data "$data" >"$work/out" 2>&1 &
program_pid=$!

wait_for 120 traced "display backend window" || fail "the program did not start on the window backend"
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the quote main screen shows no listed stocks"
# A book has arrived before the display goes.
book_in() {
  "$ddeclient" --socket "$work/dde.sock" --count 1 2330 BUY >"$work/dde.out" 2>&1 || return 1
  grep -qE ' [1-9][0-9]*(\.[0-9]+)?$' "$work/dde.out"
}
wait_for 120 book_in || fail "no book of 2330 arrived"

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 60 ended || fail "the program still runs a minute after its display went away"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
traced "display: the connection to" || fail "the lost display was not traced"
book=$(find "$data" -maxdepth 1 -iname cur_bst5.dat | head -n 1)
[ -n "$book" ] && [ "$(stat -c %s "$book")" -gt 83 ] || fail "CUR_BST5.DAT holds no books"
echo "display lost: the program ended by itself with its books saved"
