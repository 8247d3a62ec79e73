#!/usr/bin/env bash
# The warrant comprehensive quote (code 162), headless against the test
# quote server: ".CTLF3" typed into the quote main screen's code box opens
# 162, which lists every warrant of the server with the 14 default columns
# under the leader column "權  證"; leaving it keeps SUBSQuo.set with its
# three tables, and the next visit comes back sorted as it was left (S: the
# automatic re-sort by 總量). The rows' current-record requests reach the
# server, and F10's selection dialog lists an underlying's warrants.
# Every wait is on what the program shows (its trace, its cell dump), never
# a fixed pause; the frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR).
set -euo pipefail
bin=$1
server=$2
dsdump=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

start_with_cells() {
  keep_trace
  rm -f "$work/trace" "$work/log" "$work/frames/screen0.png" "$work"/cells.*
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    TWQUOTE_CELL_DUMP="$work/cells" "$bin" --headless --data "$data" --frame-dump "$work/frames" \
    --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
}
# The dumped grid as UTF-8: a header line (the leader column's title, then
# the bindings), then one row a line with the code last.
cells() { iconv -f CP950 -t UTF-8 -c "$work/cells.mixquo" 2>/dev/null || true; }
header() { cells | head -n 1; }
codes() { cells | awk -F'\t' 'NR > 1 { print $(NF - 1) }' | sort | tr '\n' ' '; }
# Both warrants of the server's small universe (a call and a put).
listed() { [ -s "$work/cells.mixquo" ] && [ "$(codes)" = "030001 03002P " ]; }
kept() { keep_frame warrant_quote; }
settings() {
  local f
  f=$(find "$data" -name SUBSQuo.set | head -n 1)
  [ -n "$f" ] && "$dsdump" "$f" 2>/dev/null
}
saved() { settings | grep "報價參數設定" >/dev/null && settings | grep "Lower設定" >/dev/null && settings | grep "Tick走勢圖設定" >/dev/null; }
entered() { log; [ "$(grep -cF "[權證綜合報價]模式[3]" "$work/log")" -ge "$1" ]; }
sorted_by_volume() { [ "$(header | cut -f 1)" = "總量" ]; }

start_with_cells "F4,.,C,T,L,F,3,ENTER"
wait_for 150 entered 1 || fail ".CTLF3 in the quote main screen did not open 162 on all warrants"
wait_for 120 listed || { cells; fail "162 does not list the server's warrants 030001 and 030002"; }
# In real time the rows on view ask for their current records ('S' 'C' and
# the code: a warrant's; the market back-fill asks for the index members'),
# and the server answers each.
answered() { grep -A1 -- "<- request 53 43 " "$work/server.log" | grep -q -- "-> current-status answer of [1-9]"; }
wait_for 60 answered || fail "the test server answered no current-status request of 162's rows"
want="權  證	買進	賣出	成交	漲跌	漲幅	現量	總量	昨收	開盤	最高	最低	隱含波動率	歷史波動率	價內外程度	代 碼	"
[ "$(header)" = "$want" ] || fail "162's columns are not the leader column and the 14 defaults: [$(header)]"
# Each warrant is priced: 價內外程度 (the 15th field) names its side and its
# degree, not the bare "價平" of a warrant without a pricing module.
priced() { [ "$(cells | awk -F'\t' 'NR > 1 && $15 ~ /^(價內|價外)/ { n++ } END { print n + 0 }')" = 2 ]; }
wait_for 60 priced || { cells; fail "162 shows no moneyness for the server's warrants 030001 and 03002P"; }
wait_for 30 kept || fail "the frame of 162 does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/warrant_quote.png" "$TQ_SNAPSHOT_DIR/" || true
stop "162"
wait_for 30 saved || { settings; fail "SUBSQuo.set does not hold its three tables after 162"; }

# S sorts automatically by 總量; F4 leaves for 144, .CTLF3 comes back sorted.
start_with_cells "F4,.,C,T,L,F,3,ENTER,S,F4,.,C,T,L,F,3,ENTER"
wait_for 150 entered 2 || fail "162 was not entered twice"
wait_for 60 sorted_by_volume || { cells; fail "the second visit of 162 is not sorted by 總量: [$(header)]"; }
stop "162 again"

# F10's selection dialog over the pushed warrant list: TAB steps to the
# underlyings, ENTER takes the first (2317): the stock, then its warrant.
start_with_cells "F4,.,C,T,L,F,3,ENTER,F10,TAB,ENTER"
chosen() { log; grep -qF "選取[依發行標的]中的子選項[2317]" "$work/log"; }
underlying() { [ -s "$work/cells.mixquo" ] && [ "$(codes)" = "03002P 2317 " ]; }
wait_for 150 chosen || fail "F10 on 162 did not offer the underlying 2317 of the pushed warrant list"
wait_for 60 underlying || { cells; fail "choosing 2317 in F10 does not list 2317 and its warrant 03002P"; }
stop "162's selection dialog"
# A code typed on 162 opens that stock's tick screen; 008 (the put warrants'
# category code) switches the list in place, without leaving 162 (the
# server's name table has no category 008, so the list itself stays).
start_with_cells "F4,.,C,T,L,F,3,ENTER,2,3,3,0,ENTER,WAIT:2000,ESC"
tick() { log; grep -qF "[RT_Tick] 2330 走勢筆數[" "$work/log"; }
wait_for 150 tick || fail "2330 ENTER typed on 162 did not open 2330's tick screen"
stop "2330 typed on 162"
start_with_cells "F4,.,C,T,L,F,3,ENTER,0,0,8,ENTER"
puts() { log; grep -qF "KeyInID到008認售權證" "$work/log" && grep -qF "沒有權證類別[008]" "$work/log"; }
wait_for 150 puts || { cells; fail "008 typed on 162 did not list the put warrants in place"; }
log; ! grep -qF "[iQuoteMain] IN" <(sed -n '/KeyInID到008認售權證/,$p' "$work/log") || fail "008 typed on 162 left the screen for 144"
stop "008 typed on 162"
echo "warrant quote: .CTLF3 opened 162 on the server's warrants with the 14 default columns; SUBSQuo.set kept its tables and the sort came back; F10 chose an underlying; a typed 2330 opened its tick screen, 008 listed the puts"
