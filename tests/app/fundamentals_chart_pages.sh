#!/usr/bin/env bash
# The home page's revenue chart (03/10) and income statement (08/10),
# headless against the test quote server and its pushed BASIC.DB: F11 on
# 2330 in the quote main screen, RIGHT twice shows the chart of its 24
# months, and on the next start (the page kept) RIGHT five times shows the
# statement of its quarters. A third start at 640 x 400 goes back to the
# chart with LEFT. The frames are kept as PNG (copied to $TQ_SNAPSHOT_DIR
# when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# The page holds the screen still once drawn: any frame newer than the time
# taken before the keys shows it.
snap() {
  local now=$1 name=$2
  wait_for 30 fresh "$now" || fail "no frame of $name"
  settle 1
  wait_for 30 keep_frame "$name" || fail "the frame of $name does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$name.png" "$TQ_SNAPSHOT_DIR/" || true
}
# start at another screen size.
start_sized() {
  keep_trace
  rm -f "$work/trace" "$work/log" "$work/frames/screen0.png"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    "$bin" --headless --monitors "$1" --data "$data" --frame-dump "$work/frames" --keys "$2" >"$work/out" 2>&1 &
  program_pid=$!
}

# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
now=$(( $(date +%s) - 1 ))
start DOWN,DOWN,F11,RIGHT,RIGHT
wait_for 150 traced "[C_BAS_HOMEPAGE] 2330 03/10" || fail "F11 and RIGHT twice on 2330 did not show 03/10"
traced "[C_BAS_HOMEPAGE] 2330 revenue chart: 24 months" || fail "the chart page did not draw the server's 24 months"
snap "$now" fundamentals_chart_1024x768
stop "the chart page"

now=$(( $(date +%s) - 1 ))
start F11,RIGHT,RIGHT,RIGHT,RIGHT,RIGHT
wait_for 150 traced "[C_BAS_HOMEPAGE] 2330 08/10" || fail "RIGHT five times from 03/10 did not show 08/10"
traced "[C_BAS_HOMEPAGE] 2330 income statement: 8 periods" || fail "the income statement did not draw the server's 8 quarters"
snap "$now" fundamentals_income_1024x768
stop "the income statement"

now=$(( $(date +%s) - 1 ))
start_sized 640x400 F11,LEFT,LEFT,LEFT,LEFT,LEFT
wait_for 150 traced "[C_BAS_HOMEPAGE] 2330 08/10" || fail "F11 at 640 x 400 did not open on the page kept"
wait_for 60 traced "[C_BAS_HOMEPAGE] 2330 03/10" || fail "LEFT five times from 08/10 did not show 03/10"
traced "[C_BAS_HOMEPAGE] 2330 revenue chart: 24 months" || fail "the chart page at 640 x 400 did not draw the 24 months"
snap "$now" fundamentals_chart_640x400
stop "the chart page at 640 x 400"
echo "fundamentals_chart_pages: 2330's revenue chart (03/10) and income statement (08/10) drew the server's months and quarters, at 1024 x 768 and 640 x 400"
