#!/usr/bin/env bash
# The option tick chart (code 433), headless against the test quote server:
# Alt+L on the quote main screen, the first index option series, ENTER on its
# strike row opens the contract's tick chart; TAB shows its theoretical value
# and Greeks, which the test server's option records (days to expiry,
# volatility, last price) and the index futures' near month give. ESC leads
# back to the option quotation screen. The frame is kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame option_tick; }

start A_L,DOWN,ENTER,ENTER,TAB
wait_for 150 traced "[iOptionTickChart] IN" || fail "ENTER on the strike table did not open the option tick chart"
wait_for 60 traced "[選擇權走勢圖]理論價[" || fail "the option tick chart worked out no theoretical value"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the option tick chart"
# The chart's area holds its price line (yellow) once the contract traded.
lit() { convert "$work/option_tick.png" -crop "$1" +repage -threshold "${2:-10}%" -format "%[fx:mean]" info: 2>/dev/null; }
drawn() {
  kept || return 1
  local chart
  chart=$(lit 600x400+10+40) || return 1
  echo "chart $chart" >"$work/lit"
  awk -v c="$chart" 'BEGIN { exit !(c > 0.001) }'
}
wait_for 60 drawn || fail "the option tick chart stays blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/option_tick.png" "$TQ_SNAPSHOT_DIR/" || true
stop

# Without TAB the side panel lists the contract's last trades below its
# header (bid, ask, price, volume): the frame's panel area is lit there.
start A_L,DOWN,ENTER,ENTER
wait_for 150 traced "[iOptionTickChart] IN" || fail "the option tick chart did not open again"
trades() {
  kept || return 1
  local panel
  panel=$(lit 200x150+590+215) || return 1
  echo "trades $panel" >"$work/lit"
  awk -v c="$panel" 'BEGIN { exit !(c > 0.005) }'
}
wait_for 60 trades || fail "the recent trades stay blank ($(cat "$work/lit" 2>/dev/null))"
stop "the recent trades"

start A_L,DOWN,ENTER,ENTER,ESC
wait_for 150 traced "[iOptionTickChart] OUT" || fail "ESC did not leave the option tick chart"
at_least() { log; [ "$(grep -cF -- "$1" "$work/log" || true)" -ge "$2" ]; }
wait_for 60 at_least "[iOptionQuotation] IN" 2 || fail "ESC did not lead back to the option quotation screen"
stop
echo "option tick: ok"
