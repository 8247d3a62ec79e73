#!/usr/bin/env bash
# The recommended-stock pages against the test quote server, headless: the
# server pushes ATL\RCMDSTK.TJG at login; Alt+Shift+F1 on the quote main
# screen shows the "法人買" pages with the trade date as the title and the
# first page's stocks live (cells dumped, frame kept as PNG, copied to
# $TQ_SNAPSHOT_DIR when set); Ctrl+TAB turns to the second page. The server
# also pushes HIS\BASIC\BASIC.DB: Alt+Shift+F3 lists the expert picks of
# the first condition from it, Ctrl+TAB turns to the second condition.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "recommend_pages: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
data=$work/data
mkdir -p "$data" "$work/frames"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
export TWQUOTE_CELL_DUMP="$work/cells"

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop
[ -e "$data/RCMDSTK.TJG" ] || fail "the pushed RCMDSTK.TJG did not reach the working folder"
[ -e "$data/HIS/BASIC/BASIC.DB" ] || fail "the pushed BASIC.DB did not reach HIS/BASIC"

start "AS_F1"
wait_for 60 traced "[C_Quote_Investors] 法人買" || fail "Alt+Shift+F1 did not show the recommended pages"
log
grep -q "\[C_Quote_Investors\] 法人買 [0-9][0-9]/[0-9][0-9] 頁\[0\]" "$work/log" || fail "the pages have no date title"
rows() { [ -e "$work/cells.0" ] && [ "$(wc -l <"$work/cells.0")" -ge 2 ]; }
wait_for 60 rows || fail "the first page shows no stocks"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the pages"
settle 1
cp "$work/frames/screen0.png" "$work/pages.png" || fail "the frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/pages.png" "$TQ_SNAPSHOT_DIR/recommend-pages.png" || true
stop

start "C_TAB"
wait_for 60 traced "頁[1]" || fail "Ctrl+TAB did not turn to the second page"
stop

rm -f "$work"/cells.*
start "AS_F3"
wait_for 60 traced "[C_FinExpertQuo] 營高Y1" || fail "Alt+Shift+F3 did not show the expert picks"
log
grep -q "\[C_FinExpertQuo\] 營高Y1 [1-9][0-9]*/[0-9]*筆" "$work/log" || fail "the expert picks list no stock"
wait_for 60 rows || fail "the expert picks show no rows"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the expert picks"
settle 1
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/frames/screen0.png" "$TQ_SNAPSHOT_DIR/expert-picks.png" || true
stop

start "C_TAB"
wait_for 60 traced "[C_FinExpertQuo] 營升Y3" || fail "Ctrl+TAB did not turn to the second condition"
stop

# The help key of the expert picks opens the conditions' help (its own
# trace line); ESC closes it.
help_shown() { log; grep -q '> 財務專家選股[[:space:]]*$' "$work/log"; }
start "HIDE_KEY_HELPPAGE_1,ESC"
wait_for 60 help_shown || fail "the help key did not show the expert picks' help"
wait_for 60 traced "[keys] ESC" || fail "the help did not take its ESC"
stop
echo "recommend_pages: Alt+Shift+F1 showed the server's 法人買 pages; Ctrl+TAB turned the page; Alt+Shift+F3 listed the expert picks and its help key showed the conditions"
