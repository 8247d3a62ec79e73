#!/usr/bin/env bash
# The market trend screen (code 142) against the test quote server,
# headless: F2 on the quote main screen opens it on the server's weighted
# index, its second index, the leading index and the market statistics
# streams; its frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
# L cycles the frame codes in RT_WGHT.DAT (15, 12, 10, 8, 15), F2 leads on
# to the market analysis screen 143 and ESC back to the quote main screen.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# The screens trace what their sources hold whenever a figure starts (or
# stops) having something ("有資料"): the back-fill and the live rows can
# come well after the screen opened (a loaded machine), and the first live
# rows of a new login can cut the stored ones back. has PATTERN: the market
# trend screen's newest such line matches the extended PATTERN.
has() { log; grep -F '[大盤走勢] 有資料' "$work/log" | tail -n 1 | grep -E -q "$1"; }
# picture NAME: a frame drawn after the figures waited for, kept as trend.png
# and copied to $TQ_SNAPSHOT_DIR as NAME.
kept() { keep_frame trend; }
picture() {
  local now
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "no frame for $1"
  wait_for 30 kept || fail "the frame for $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/trend.png" "$TQ_SNAPSHOT_DIR/$1" || true
}
# holding PATTERN WHAT NAME: waits for the figures, keeps the picture NAME,
# and waits for them again (they may have been cut back meanwhile) so that
# the screen closes on them.
holding() {
  wait_for 90 has "$1" || fail "$2"
  picture "$3"
  wait_for 90 has "$1" || fail "$2"
}

start "F2"
wait_for 60 traced "[大盤走勢] IN 模式[0]" || fail "F2 did not open the market trend screen"
holding '加權\[[1-9][0-9]*\]筆' "the market trend screen got no rows of the weighted index" market-trend.png
stop
fed() { log; grep -E -q '\[大盤走勢\] (IN|OUT) .*加權\[[1-9][0-9]*\]筆' "$work/log"; }
fed || fail "the market trend screen found no rows of the weighted index"

state() { od -An -tu1 "$data/SYSTEM/RT_WGHT.DAT" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }
[ "$(state)" = "0 0 15 0 0 0 0" ] || fail "RT_WGHT.DAT holds $(state), not the defaults"

# SPACE steps band 4: once gives the energy panel (kept as PNG), eight more
# (the next run) pass every other panel back to the leading-indicator
# window; each SPACE writes the state.
start "F2,SPACE"
wait_for 60 traced "[大盤走勢] IN 模式[0]" || fail "F2 did not open the market trend screen for SPACE"
panel1() { [ "$(state | cut -d' ' -f5)" = "1" ]; }
wait_for 60 panel1 || fail "SPACE left the indicator $(state | cut -d' ' -f5), not 1"
# The energy panel stands on the statistics source's committed lots.
holding '來源\[股\] 委買\[[1-9][0-9]*\]' "the energy panel got no committed lots" market-trend-energy.png
stop
start "F2,SPACE,SPACE,SPACE,SPACE,SPACE,SPACE,SPACE,SPACE"
wait_for 60 traced "[大盤走勢] IN 模式[0]" || fail "F2 did not open the market trend screen for eight SPACEs"
panel0() { [ "$(state | cut -d' ' -f5)" = "0" ]; }
wait_for 60 panel0 || fail "eight more SPACEs left the indicator $(state | cut -d' ' -f5), not 0"
stop
for code in 12 10 8 15; do
  start "F2,L"
  wait_for 60 traced "[大盤走勢] OUT [142]" || fail "L did not rebuild the screen"
  stop
  [ "$(state | cut -d' ' -f3)" = "$code" ] || fail "L left the frame code $(state | cut -d' ' -f3), not $code"
done

# F2 leads on to the market analysis screen 143 on 1000 and 1000LI (its
# frame kept as PNG); its series are counted when it closes.
start "F2,F2"
wait_for 60 traced "[大盤走勢] OUT [143]" || fail "F2 on the market trend screen did not lead to 143"
wait_for 60 traced "[大盤分析] IN" || fail "F2 on the market trend screen did not open the market analysis screen"
series() {
  log
  grep -F '[大盤分析] 有資料' "$work/log" | tail -n 1 | grep -E -q '加權\[[1-9][0-9]*\]點 領先\[[1-9][0-9]+\]格'
}
wait_for 90 series || fail "the market analysis screen got no series of the leading index"
picture market-analysis.png
wait_for 90 series || fail "the market analysis screen lost its series of the leading index"
stop
analysed() { log; grep -E -q '\[大盤分析\] OUT \[[0-9]+\] 加權\[[1-9][0-9]*\]點 領先\[[1-9][0-9]+\]格' "$work/log"; }
analysed || fail "the market analysis screen built no series of the leading index"
[ "$(stat -c %s "$data/SYSTEM/RT_RIDX.DAT" 2>/dev/null)" = 29 ] || fail "RT_RIDX.DAT is not the 29-byte state"
start "F2,ESC"
wait_for 60 traced "[大盤走勢] OUT [144]" || fail "ESC did not lead back"
stop

# TAB twice: market mode 2 sets 非金電 (M_010333) beside the weighted index;
# its rows are counted when the screen closes (its frame kept as PNG).
start "F2,TAB,TAB"
wait_for 60 traced "[大盤走勢] IN 模式[2]" || fail "TAB did not step the market mode to 2"
holding 'M_010333\[[1-9][0-9]*\]筆' "market mode 2 got no rows of M_010333" market-trend-mode2.png
stop
second() { log; grep -E -q '\[大盤走勢\] OUT \[[0-9]+\] 加權\[[0-9]+\]筆 M_010333\[[1-9][0-9]*\]筆' "$work/log"; }
second || fail "market mode 2 found no rows of M_010333"

# F10 and A: the whole-market source (the weighted index's own order
# figures), kept in SETTING.DAT; the screen is built again on it.
start "F2,F10,A"
rebuilt() { log; [ "$(grep -cF "[大盤走勢] IN" "$work/log")" -ge 2 ]; }
wait_for 60 rebuilt || fail "F10 and A did not rebuild the market trend screen"
holding '來源\[全\] 委買\[[1-9][0-9]*\]' "the whole-market source got no committed lots of the weighted index" \
  market-trend-whole.png
stop
whole() { log; grep -E -q '\[大盤走勢\] OUT \[[0-9]+\] .*來源\[全\] 委買\[[1-9][0-9]*\]' "$work/log"; }
whole || fail "the whole-market source read no committed lots of the weighted index"
echo "market trend: F2 opens screen 142 on the server's indexes; L cycles its frame codes; F2 and ESC lead on; mode 2 and the whole market read the server's rows"
