#!/usr/bin/env bash
# The strip tick screen 158 on a listed stock, headless against the test
# quote server. The terminal reaches 158 only from the international
# tick lists, so the run enters it by its code: the second window's saved
# screen in TASKMSET.Dat is set to 158 on 2330, and the restart's screen
# loop opens it there. While the server trades, 158 sums 2330's ticks into
# one-minute strips at the Taipei clock of the trading day; when the market
# stops, the strips hold every tick the program stored for 2330, their
# volumes adding up to the stored ticks' volumes. The frame is kept as PNG
# (copied to $TQ_SNAPSHOT_DIR when set). Every wait is on what the program
# traces or draws.
set -euo pipefail
bin=$1
server=$2
settaskscreen=$3
tickdump=$4
ddeclient=$5
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
# Two market minutes a second: the strips of several minutes soon.
start_server "$server" --scenario tcp-realtime --start 09:00 --speed 120 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# start KEYS: as headless_program.sh's, but the program with two windows (the
# second one's frame is screen1.png).
start() {
  keep_trace
  rm -f "$work/trace" "$work/log" "$work/frames/screen1.png"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    "$bin" --headless --monitors 800x600,800x600 --data "$data" --frame-dump "$work/frames" --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
}
fresh1() { [ -e "$work/frames/screen1.png" ] && [ "$(stat -c %Y "$work/frames/screen1.png")" -gt "$1" ]; }
kept() { cp "$work/frames/screen1.png" "$work/strip_ticks.png" 2>/dev/null && convert "$work/strip_ticks.png" info: >/dev/null 2>&1; }
lit() { convert "$work/strip_ticks.png" -crop "$1" +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null; }
drawn() { kept && awk -v c="$(lit 500x200+10+40)" 'BEGIN { exit !(c > 0.002) }'; }

# A fresh data folder restarts the cycle on the new name table first and
# saves a row per window in TASKMSET.Dat.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"
"$settaskscreen" "$data" 1=158:2330 || fail "the second window's screen could not be set"

start ""
wait_for 120 traced "[iStripTicks] IN" || fail "the restart did not open 158 in the second window"
# 2330's listed-stock key: kind 0, code word 0x091A.
key=T0000091A
said() { log; grep -F "[分時明細彙整] $key" "$work/log" | grep -F "明細[" | sed -n 's/.*彙整\[\([0-9]*\)\].*/\1/p' | tail -n 1; }
strips_at_least() { [ "$(said)" -ge "$1" ] 2>/dev/null; }
wait_for 120 strips_at_least 1 || fail "158 summed no ticks of 2330"
wait_for 120 strips_at_least 4 || fail "158 made no more than $(said) strips of 2330"
now=$(date +%s)
wait_for 30 fresh1 "$now" || fail "no frame of the strip tick screen"
wait_for 60 drawn || fail "the strip tick screen stays blank"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/strip_ticks.png" "$TQ_SNAPSHOT_DIR/" || true
# The market stops; once the program has taken the last of it, it ends and
# 158 says its strips once more. Taken means decoded: no kernel holds a
# packet unread, and 2330's volume then stays for a second (five looks in
# a row, each with the kernels' queues empty), so that the last ticks are
# in the store 158 reads, not only in the tick file the end writes.
stop_server
same=0
last_seen=""
settled() {
  local v
  v=$("$ddeclient" --socket "$work/dde.sock" --count 1 2330 VOLUME 2>/dev/null | tr '\n' ' ')
  if [ -n "$v" ] && [ "$v" = "$last_seen" ]; then same=$((same + 1)); else same=0; fi
  last_seen=$v
  kernels_drained || same=0
  [ "$same" -ge 5 ]
}
wait_for 60 settled || fail "the program did not take the last of the market after it stopped (2330's volume ${last_seen:-unread})"
stop "the strip tick screen"
log
first=$(grep -F "[分時明細彙整] $key" "$work/log" | grep -F "明細[" | head -n 1)
last=$(grep -F "[分時明細彙整] $key" "$work/log" | grep -F "明細[" | tail -n 1)
field() { sed -n "s/.*$1.*/\\1/p" <<<"$2"; }
period=$(field '週期\[\([0-9]*\)\]' "$last")
strips=$(field '彙整\[\([0-9]*\)\]' "$last")
strip_volume=$(field '彙整\[[0-9]*\] 量\[\([0-9]*\)\]' "$last")
ticks=$(field '明細\[\([0-9]*\)\]' "$last")
tick_volume=$(field '明細\[[0-9]*\] 量\[\([0-9]*\)\]' "$last")
shown=$(field '首\[\([0-9:]*\)\]' "$first")
[ "$period" = 60 ] || fail "158 opened with a period of $period s, not one minute ($last)"
[ "$strips" -gt 0 ] && [ "$ticks" -ge "$strips" ] || fail "158 made $strips strips of $ticks ticks ($last)"
[ "$strip_volume" = "$tick_volume" ] || fail "the strips' volume $strip_volume is not the ticks' $tick_volume ($last)"
# The first strip's time is on the trading day's Taipei clock (09:00-13:30).
[[ "$shown" > "08:59:59" && "$shown" < "13:30:01" ]] || fail "the first strip of 2330 shows $shown, outside the trading day ($first)"

# The ticks the program stored for 2330 (code word 0x091A, kind 0) in today's Stock2 file.
file=$(ls -d "$data"/TICK/*/Stock2 | tail -n 1)
"$tickdump" "$file" --ticks 24 >"$work/ticks" || fail "tickdump could not read $file"
stored=0
stored_volume=0
while read -r hex; do
  # Bytes 14-17 of a tick: its volume, little-endian.
  stored=$((stored + 1))
  stored_volume=$((stored_volume + 16#${hex:34:2}${hex:32:2}${hex:30:2}${hex:28:2}))
done < <(awk '/^  key /{mine = ($2 ~ /^1A090000/)} mine && /^    #/{print $2}' "$work/ticks")
[ "$stored" -gt 0 ] || fail "the program stored no tick of 2330"
[ "$ticks" = "$stored" ] || fail "158 summed $ticks ticks of 2330, the program stored $stored"
[ "$strip_volume" = "$stored_volume" ] || fail "158's strips of 2330 hold $strip_volume, the stored ticks $stored_volume"
echo "strip ticks: 158 on 2330 through the second window's saved screen: $strips one-minute strips from $shown of $ticks ticks, volume $strip_volume as stored"
