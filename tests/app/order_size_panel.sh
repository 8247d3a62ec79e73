#!/usr/bin/env bash
# The order-size panel of the stock tick screen (code 145), headless against
# the test quote server: ENTER on 2330 of the quote main screen opens its tick
# screen with the panel under the order book; E steps the panel from the
# market index's trend to 2330's order sizes (the server's big, medium and
# small volumes at the ask and at the bid), E again to its valuation and a
# third time back to the trend, each kept in RT_TICK.DAT. The order-size view
# is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame "$1"; }
view() {
  local state
  state=$(find "$data" -iname RT_TICK.DAT | head -n 1)
  [ -n "$state" ] && [ "$(od -An -tu1 -j9 -N1 "$state" | tr -d ' ')" = "$1" ]
}
# Pixels of a colour in a crop of a frame (the panel: the right column's lower box).
colour() { convert "$work/$1.png" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
  -format "%[fx:mean*w*h]" info: 2>/dev/null; }
PANEL=250x100+545+334
HEADLINE=250x22+545+334

# The quote main screen's rows: 台泥, 鴻海, 台積電, 長榮.
start DOWN,DOWN,ENTER,E
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER on 2330 did not open the tick screen"
wait_for 30 view 1 || fail "E did not step the panel to the order sizes"
# 2330 trades a few times: its order sizes are no longer all zero.
"$ddeclient" --socket "$work/dde.sock" --count 3 2330 VOLUME >"$work/dde.out" 2>&1 || fail "2330 did not trade"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the tick screen"
# The labels 大單 中單 in yellow, the buy volumes in light red and the sell
# volumes in light cyan; the headline names the leading side in red (buying)
# or cyan (selling), not the white of a balance.
shown() {
  kept sizes || return 1
  local y r c h
  y=$(colour sizes "#FFFF00" $PANEL) && r=$(colour sizes "#FF0000" $PANEL) && c=$(colour sizes "#00FFFF" $PANEL) &&
    h=$(colour sizes "#FF0000" $HEADLINE) && h=$((h + $(colour sizes "#00FFFF" $HEADLINE))) || return 1
  echo "yellow $y, red $r, cyan $c, headline $h" >"$work/lit"
  awk -v y="$y" -v r="$r" -v c="$c" -v h="$h" 'BEGIN { exit !(y > 20 && r > 20 && c > 20 && h > 20) }'
}
wait_for 60 shown || fail "the order-size view shows no sizes ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/sizes.png" "$TQ_SNAPSHOT_DIR/order_size_panel.png" || true
stop

# Two more E: the valuation, then the trend again.
start DOWN,DOWN,ENTER,E,E
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER on 2330 did not open the tick screen again"
wait_for 30 view 0 || fail "three E did not bring the panel back to the trend"
stop
echo "order-size panel: ok"
