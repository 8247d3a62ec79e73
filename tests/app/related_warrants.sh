#!/usr/bin/env bash
# The related-warrants screen (code 155), headless against the test quote
# server: on the quote main screen the cursor goes to 2330, Z opens its
# stock information panel and ENTER on its "==相關權證==" line opens 155,
# which lists the server's warrant on 2330 (030001) with its quotes, kept
# current by the server's warrant trades. The test server pushes no warrant
# list yet, so strike and ratio stay empty.
# ENTER on a warrant opens its tick screen.
# Every wait is on what the program shows (its trace, its cell dump), never
# a fixed pause; the frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR).
set -euo pipefail
bin=$1
server=$2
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
# The dumped grid as UTF-8: a header line of bindings, then one row a line.
cells() { iconv -f CP950 -t UTF-8 -c "$work/cells.subs" 2>/dev/null || true; }
column() {  # column NAME: the row values of that binding, one a line
  cells | awk -F'\t' -v n="$1" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == n) c = i; next } c { print $c }'
}
# The warrant's row is there with its code and name.
listed() {
  [ -s "$work/cells.subs" ] || return 1
  [ "$(column 輸入碼 | tr '\n' ' ')" = "030001 " ]
}
kept() { keep_frame related_warrants; }

# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電, 長榮.
# Z on 2330, two lines down to "==相關權證==", ENTER.
start_with_cells F4,DOWN,DOWN,Z,DOWN,DOWN,ENTER
wait_for 150 traced "[相關權證]權證[1]筆" || fail "Z on 2330 and ENTER on the related-warrants line did not open 155 with 2330's warrant"
wait_for 120 listed || { cells; fail "155 does not list 2330's warrant 030001"; }
# The server's warrant trades reach the row: its total volume grows, and
# 漲跌 stays the trade less the reference in every dump.
volume() { column 總成交量 | head -n 1; }
first=$(volume)
grew() { local v; v=$(volume); [ -n "$v" ] && [ -n "$first" ] && [ "$v" -gt "$first" ]; }
wait_for 120 grew || { cells; fail "a warrant trade from the server did not change 030001's row (volume ${first:-none})"; }
change_is_trade_less_reference() {
  cells | awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) h[$i] = i; next }
    { t = $h["成交價"]; r = $h["參考價"]; c = $h["漲跌"]; sub(/^\+/, "", c)
      if (t == "" || r == "") next
      want = sprintf("%.2f", t - r); if (want == "-0.00") want = "0.00"
      if (c == "" && want == "0.00") next
      if (sprintf("%.2f", c) != want) { print "row " NR ": 成交 " t " 參考 " r " 漲跌 " $h["漲跌"]; bad = 1 } }
    END { exit bad }'
}
change_is_trade_less_reference || fail "155's 漲跌 is not its 成交 less its 參考價"
wait_for 30 kept || fail "the frame of 155 does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/related_warrants.png" "$TQ_SNAPSHOT_DIR/" || true
stop "155"

# Again, and ENTER on the first warrant opens its tick screen.
start_with_cells F4,DOWN,DOWN,Z,DOWN,DOWN,ENTER,ENTER
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER on a warrant of 155 did not open its tick screen"
stop "ENTER on 155"
echo "related warrants: Z and ENTER on the related-warrants line of 2330 opened 155 with its warrant, whose row follows the server's trades; ENTER opened a warrant's tick screen"
