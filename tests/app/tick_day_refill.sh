#!/usr/bin/env bash
# A damaged day of ticks comes back from the server. The test quote server
# plays the morning to 09:08 and stands still there; the program stores the
# day's ticks in its Stock2 tick file (the listed stocks' and the warrants'),
# then ends. The file is cut short, as a crash leaves it, and the program
# starts again: it sets the file aside (Stock2.bad, byte for byte) and starts
# it anew, and the tick screen of 2330, then of the warrant 030001, shows as
# many ticks as the server played of each, with the server's last price,
# within a minute of the restart.
set -euo pipefail
bin=$1
server=$2
tickdump=$3
mkhistory=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
history_root --days 30 --minute-days 1
start_server "$server" --scenario tcp-realtime --start 09:00 --speed 30 --pause-at 09:08 --day-summary "$work/day" ||
  fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
paused() { [ -s "$work/day.0908" ]; }
# played MARKET CODE: the trades the server played of CODE, and its last price.
played() { awk -v m="$1" -v c="$2" '$1 == m && $2 == c { print NF - 8, $7; exit }' "$work/day.0908"; }
# stored CODE: the ticks of a commodity in the day's Stock2 file (its key's
# bytes 9 on hold its code text).
stored() {
  local hex
  hex=$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)00
  "$tickdump" "$file" 2>/dev/null | awk -v h="$hex" '/^  key /{ if (substr($2, 19, length(h)) == h) { c = $6; sub(/\/.*/, "", c); n += c } }
    END { print n + 0 }'
}
# shown CODE: the ticks and the last price the tick screen of CODE showed as it left.
shown() {
  log
  grep -F "[RT_Tick] $1 走勢筆數[" "$work/log" | tail -n 1 | sed 's/.*走勢筆數\[\([0-9]*\)\] 最後成交\[\([0-9]*\)\].*/\1 \2/'
}

# The day to 09:08, stored whole.
start ""
wait_for 150 paused || fail "the test server did not stand still at 09:08"
read -r stock_ticks stock_last < <(played STK 2330)
read -r warrant_ticks warrant_last < <(played SUBS 030001)
[ "${stock_ticks:-0}" -gt 20 ] && [ "${warrant_ticks:-0}" -gt 5 ] ||
  fail "the server played ${stock_ticks:-no} trades of 2330 and ${warrant_ticks:-no} of 030001 by 09:08"
file=$(ls -d "$data"/TICK/*/Stock2 | tail -n 1)
whole() { [ "$(stored 2330)" = "$stock_ticks" ] && [ "$(stored 030001)" = "$warrant_ticks" ]; }
wait_for 60 whole || fail "the program stored $(stored 2330) ticks of 2330 and $(stored 030001) of 030001, the server played $stock_ticks and $warrant_ticks"
stop "the first run"

# Cut short; the restart opens 2330's tick screen at once, 030001's half a
# minute later, and ends a minute after it started.
truncate -s $(( $(stat -c %s "$file") / 2 )) "$file"
cp "$file" "$work/cut"
# Half a minute scaled, as pauses of 30 s each (the key script skips one
# over 65 s, which the sanitizer builds' factor would make).
pauses=$(for ((i = 0; i < wait_factor; ++i)); do printf 'WAIT:30000,'; done)
start "2,3,3,0,ENTER,${pauses}0,3,0,0,0,1,ENTER"
started=$(date +%s)
wait_for 90 traced "[RT_Tick] 2330 走勢筆數[" || fail "2330's tick screen did not open and move on to 030001"
settle 28
stop "the restart"
took=$(( $(date +%s) - started ))
cmp -s "$file.bad" "$work/cut" || fail "the cut file was not set aside as Stock2.bad byte for byte"
read -r n last < <(shown 2330)
[ "$n $last" = "$stock_ticks $stock_last" ] ||
  fail "2330's tick screen showed ${n:-no} ticks, the last at ${last:-none}; the server played $stock_ticks, the last at $stock_last"
read -r wn wlast < <(shown 030001)
[ "$wn $wlast" = "$warrant_ticks $warrant_last" ] ||
  fail "030001's tick screen showed ${wn:-no} ticks, the last at ${wlast:-none}; the server played $warrant_ticks, the last at $warrant_last"
[ "$took" -le $(( $(scaled 60) + 10 )) ] || fail "the restart took $took s"
echo "tick day refill: after the cut Stock2 was set aside, 2330's tick screen showed its $stock_ticks ticks (last $stock_last) and 030001's its $warrant_ticks (last $warrant_last) as the server played them, within $took s of the restart"
