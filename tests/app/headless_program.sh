# The program under test, headless, for the scripts that start it several
# times over one data folder: start KEYS (its trace in $work/trace, its
# frames in $work/frames), stop [WHAT] (TERM, then it must end, with exit code 0;
# WHAT names the run in the failure), and fresh T (the first screen's frame
# is newer than T). Source it with $work, $data and $bin set and fail()
# defined; $monitors, when set, is the headless screen's size (WxH).
fresh() { [ -e "$work/frames/screen0.png" ] && [ "$(stat -c %Y "$work/frames/screen0.png")" -gt "$1" ]; }
start() {
  keep_trace
  rm -f "$work/trace" "$work/log" "$work/frames/screen0.png"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    "$bin" --headless ${monitors:+--monitors "$monitors"} --data "$data" --frame-dump "$work/frames" --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
}
stop() {
  # One that ended by itself is not an error of kill: its exit code tells.
  kill -TERM "$program_pid" 2>/dev/null || true
  if ! ended_within 120 "$program_pid"; then
    program_pid=""
    log
    fail "twquote did not end after TERM${1:+ after $1}"
  fi
  program_pid=""
  [ "$ended" = 0 ] || fail "twquote ended with $ended${1:+ after $1}"
}
# snapshot NAME: waits for a frame newer than now, lets it settle, keeps it as
# $work/NAME.png and copies it to $TQ_SNAPSHOT_DIR when set. The caller has
# waited for the trace that the screen's data is in, and a screen draws in the
# step that traces it: one that then holds still (an index ticking once a
# minute) presents nothing newer, and its frame, drawn in the second the trace
# was read, is the one to keep (start removed the frame of the last run).
snapshot() {
  local now
  now=$(date +%s)
  if ! wait_for 5 fresh "$now"; then
    wait_for 25 test -e "$work/frames/screen0.png" || fail "no frame of $1"
  fi
  settle 2
  wait_for 30 keep_frame "$1" || fail "the frame of $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/" || true
}
