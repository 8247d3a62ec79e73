# The program under test, headless, for the scripts that start it several
# times over one data folder: start KEYS (its trace in $work/trace, its
# frames in $work/frames), stop [WHAT] (TERM, then it must end, with exit code 0;
# WHAT names the run in the failure), and fresh T (the first screen's frame
# is newer than T). Source it with $work, $data and $bin set and fail()
# defined; $monitors, when set, is the headless screen's size (WxH).
fresh() { [ -e "$work/frames/screen0.png" ] && [ "$(stat -c %Y "$work/frames/screen0.png")" -gt "$1" ]; }
start() {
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
# $work/NAME.png and copies it to $TQ_SNAPSHOT_DIR when set.
snapshot() {
  local now
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "no frame of $1"
  settle 2
  wait_for 30 keep_frame "$1" || fail "the frame of $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/" || true
}
