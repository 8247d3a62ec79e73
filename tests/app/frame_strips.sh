#!/usr/bin/env bash
# The frame round the quote main screen (code 144), headless against the
# test quote server: its strips show the server's weighted and OTC index,
# the leading index and the advance/decline counts from the sector-kind
# kernel, live (two presented frames differ inside the strips), and the
# link light shows the connection. Every wait is on what the program shows.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)

fail() {
  echo "frame strips: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -v "pNewItem" | tail -n 40
  [ -e "$work/out" ] && grep -av "pNewItem" "$work/out" | tail -n 50
  exit 1
}

. "$(dirname "$0")/loopback_server.sh"
needs convert compare
start_server "$server" --scenario tcp-realtime --interval 20

program_data
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --headless --data "$data" --frame-dump "$work/frames" >"$work/out" 2>&1 &
program_pid=$!
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the quote main screen did not open"
traced "TypeUnoKernel initial OK" || fail "the sector-kind kernel did not start"

# The default 800x600 frame: the strips fill the bottom 82 rows, the link
# light sits beside the clock.
shot() {
  cp "$work/frames/screen0.png" "$work/$1.png" 2>/dev/null &&
    convert "$work/$1.png" -crop 800x82+0+518 +repage "$work/$1.strips.png" 2>/dev/null
}
lit() {
  local mean
  mean=$(convert "$work/$1.png" -crop 24x24+100+576 +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null) &&
    [ "$mean" != 0 ]
}
# The index values are drawn: the left half of the strips holds more than
# the labels alone.
drawn() {
  shot first || return 1
  local mean
  mean=$(convert "$work/first.strips.png" -threshold 10% -format "%[fx:mean]" info: 2>/dev/null) || return 1
  awk -v m="$mean" 'BEGIN { exit !(m > 0.08) }'
}
wait_for 120 drawn || fail "the strips stay empty"
wait_for 60 lit first || { shot first; lit first; } || fail "the link light shows no connection"
changed() {
  shot second || return 1
  local diff
  diff=$(compare -metric AE "$work/first.strips.png" "$work/second.strips.png" null: 2>&1) || true
  [ "${diff%% *}" != 0 ] 2>/dev/null
}
wait_for 60 changed || fail "the strips did not change with the market"
iconv -f CP950 -t UTF-8 -c "$work/trace" | grep "sector kinds and weighted kinds not attached" >/dev/null && fail "the commodity services were not installed"
# The kernel's day: its ticks in TICK\MMDD\Index, its rows in CUR_XN.DAT at
# the orderly end.
# The sector-kind kernel writes its ticks as they come (at most 200 ms late):
# the weighted index's reach the day's Index file while the program runs.
index_ticks() {
  local f
  f=$(find "$data" -ipath '*/tick/*' -type f -iname index | head -n 1)
  [ -n "$f" ] && grep -qa M_010300 "$f"
}
wait_for 60 index_ticks || fail "no Index tick file holds the weighted index"
kill -TERM "$program_pid"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname index | head -n 1)
[ -n "$ticks" ] && grep -qa M_010300 "$ticks" || fail "no Index tick file holds the weighted index"
rows=$(find "$data" -maxdepth 1 -iname cur_xn.dat -size +0 | head -n 1)
[ -n "$rows" ] && grep -qa M_0103LI "$rows" || fail "CUR_XN.DAT does not hold the sector-kind rows"
echo "frame strips: the index, leading and advance/decline strips show the server's market live"
