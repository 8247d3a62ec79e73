# Shared by the scripts that drive the program in a real window: a private
# X server, the program on the window backend, keys typed by xdotool as a
# keyboard gives them (key down and text input). Source it after
# loopback_server.sh, with $work set and fail defined; the caller starts the
# test server and writes $data before window_start.

needs Xvfb xdotool
xvfb_pid=""
# The X server goes with the program and the test server. Errors no longer
# end the script here: under errexit the subshell that hands cleanup the
# exit status ended the trap before cleanup, and a failed run left the
# program and the test server running.
trap 'rc=$?; set +e; [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }; (exit $rc); cleanup' EXIT

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
# The private X server has no session bus.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
export TWQUOTE_BUGOUT=$work/nobody TWQUOTE_DDE=$work/dde.sock

# start MODE: the program on the backend MODE (window or headless), its
# trace in $work/trace.
start() {
  keep_trace
  rm -f "$work/trace" "$work/log"
  TWQUOTE_TRACE_FILE="$work/trace" "$bin" --display "$1" --data "$data" >"$work/out" 2>&1 &
  program_pid=$!
}
# stop WHAT: TERM, and the program must end with 0.
stop() {
  kill -TERM "$program_pid" 2>/dev/null || true
  ended_within 120 "$program_pid" || fail "twquote did not end after TERM after $1"
  program_pid=""
  [ "$ended" = 0 ] || fail "twquote ended with $ended after $1"
}
count() { log; grep -caF -- "$1" "$work/log" || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }

# window_found: the program's window on the display, in $window.
window=""
window_found() { window=$(xdotool search --onlyvisible --name 'build:' 2>/dev/null | head -n1); [ -n "$window" ]; }
keys() { xdotool key --delay 80 --window "$window" "$@"; }
typed() { xdotool type --delay 80 --window "$window" "$1"; }
# shot NAME: the display as $work/NAME.png (copied to $TQ_SNAPSHOT_DIR when set).
shot() { import -window root "$work/$1.png" 2>/dev/null || true; [ -z "${TQ_SNAPSHOT_DIR:-}" ] || cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/" 2>/dev/null || true; }
# leave_to_quote WHAT: ESC until the quote main screen is entered again (a
# message box first, then the screen).
leave_to_quote() {
  local n
  n=$(count "[iQuoteMain] IN")
  for _ in 1 2 3 4; do
    keys Escape
    wait_for 10 more_than "[iQuoteMain] IN" "$n" && return 0
  done
  fail "ESC did not give the quote main screen back ($1)"
}
