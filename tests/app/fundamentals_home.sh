#!/usr/bin/env bash
# The fundamentals home page (code 283), headless against the test quote
# server, which pushes BASIC.DB at login. On the quote main screen the
# cursor goes to 2330 and F11 opens its home page on 01/10; RIGHT shows
# 02/10, LEFT twice wraps to 10/10, PGDN steps to the next stock of the
# list on the page kept, and ESC goes back to the quote main screen after
# one visit (no second run of 283). A second run opens on the page kept in
# BASIC.INI. The pages with bodies (02/10 monthly revenue, 04/10 single
# quarters, 05/10 dividends, 06/10 ratios, 07/10 balance sheet, 09/10 and
# 10/10 cash flows) are kept as frames too. The frames are kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
# The histories give the overview its P/E and P/B (the .OTH rings).
history_root --days 30 --minute-days 1
find "$data" -iname 2330.OTH | grep . >/dev/null || fail "mkhistory wrote no .OTH ring of 2330"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
# Full screen on a 1024 x 768 monitor: the pages' frames at the size they
# are laid out for.
program_data ISFULLSCREEN=Y

monitors=1024x768
. "$(dirname "$0")/headless_program.sh"
count() { log; grep -cF -- "$1" "$work/log" || true; }
# The page holds the screen still once drawn: any frame newer than the time
# taken before the start shows it.
snap() {
  local now=$1 name=$2
  wait_for 30 fresh "$now" || fail "no frame of $name"
  settle 1
  wait_for 30 keep_frame "$name" || fail "the frame of $name does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$name.png" "$TQ_SNAPSHOT_DIR/" || true
}

# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
now=$(( $(date +%s) - 1 ))
start DOWN,DOWN,F11
wait_for 150 traced "[C_BAS_HOMEPAGE] 2330 01/10" || fail "F11 on 2330 did not open its home page on 01/10"
find "$data" -name BASIC.DB | grep . >/dev/null || fail "the pushed BASIC.DB did not reach the data folder"
snap "$now" fundamentals_home
stop "the first visit"

# The pages with bodies, one run each: F11 opens on the page kept and
# RIGHT steps on from it; each frame is kept. A last run goes back to 01/10.
for step in "02 RIGHT" "04 RIGHT,RIGHT" "05 RIGHT" "06 RIGHT" "07 RIGHT" "09 RIGHT,RIGHT" "10 RIGHT" "01 RIGHT"; do
  page=${step%% *}
  now=$(( $(date +%s) - 1 ))
  start "F11,${step#* }"
  wait_for 150 traced "[C_BAS_HOMEPAGE] 2330 $page/10" || fail "F11 and ${step#* } did not show 2330's page $page/10"
  [ "$page" = 01 ] || snap "$now" "fundamentals_home_$page"
  stop "page $page"
done

# The quote main screen reopens on the row it was left on.
start F11,RIGHT,LEFT,LEFT,PGDN,ESC
wait_for 150 traced " 01/10" || fail "F11 did not open the home page again"
log
code=$(grep -F "[C_BAS_HOMEPAGE] " "$work/log" | head -n 1 | sed 's/.*\[C_BAS_HOMEPAGE\] \([^ ]*\) .*/\1/')
wait_for 60 traced "[C_BAS_HOMEPAGE] $code 02/10" || fail "RIGHT did not show 02/10"
wait_for 60 traced "[C_BAS_HOMEPAGE] $code 10/10" || fail "LEFT on 01/10 did not wrap to 10/10"
wait_for 60 traced "[Mouse Action] 搜尋中,請稍待" || fail "PGDN did not step through the list"
# The next stock's page is traced after the search line, once its data is read.
next_page() { log; next=$(grep -F "[C_BAS_HOMEPAGE] " "$work/log" | grep -vF "[C_BAS_HOMEPAGE] $code " | tail -n 1 || true); }
next_kept() { next_page; case "$next" in *" 10/10"*) return 0 ;; *) return 1 ;; esac; }
wait_for 60 next_kept || fail "PGDN did not show the next stock on the page kept: '$next'"
wait_for 60 opened 2 || fail "ESC did not go back to the quote main screen"
settle 2
# Two loads, F11's and PGDN's: a second run of 283 would load again.
[ "$(count "[Init] 搜尋中,請稍待")" = 2 ] || fail "screen 283 ran again after its visit"
stop "the paging run"

# The page kept: 10/10.
start F11
wait_for 150 traced " 10/10" || fail "F11 did not open the home page a third time"
traced "[C_BAS_HOMEPAGE] " && ! traced " 01/10" || fail "the next visit did not open on the page kept"
stop "the page kept"
# F11 on the tick screen 145 (ENTER on the quote screen's row) reaches the
# same page, once.
start ENTER,F11
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER did not open the tick screen"
wait_for 150 traced "[C_BAS_HOMEPAGE] " || fail "F11 on the tick screen did not open the home page"
settle 2
[ "$(count "[Init] 搜尋中,請稍待")" = 1 ] || fail "F11 on the tick screen loaded the page more than once"
stop "the tick screen's F11"

# An emerging stock has no name-table row: C_F2 shows the emerging-stock
# block and F11 on its first stock, 7402 錦明, opens a home page whose code
# and name come from the stock's current status (the page kept, 10/10).
now=$(( $(date +%s) - 1 ))
start C_F2,F11
wait_for 150 traced "[C_BAS_HOMEPAGE] 7402 10/10 錦明" || fail "F11 on the emerging stock 7402 did not open its home page with its code and name"
traced "本股無相關資料提供查詢。" && fail "the emerging stock's home page said it has no data"
snap "$now" fundamentals_home_emerging
stop "the emerging stock"
echo "fundamentals_home: F11 opened 2330's home page, RIGHT/LEFT paged round, PGDN stepped on, ESC returned once, the page was kept, F11 on 145 reached it, and an emerging stock's page shows its code and name"
