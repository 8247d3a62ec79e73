#!/usr/bin/env bash
# The sector-kind kernel's minute rows after a mid-session start of the test
# quote server (--start 10:00: the rows' first step plays their minutes from
# the open, 09:01 to 10:00, numbers 0-59), headless. A first client hears
# that burst live; a second one, with data of its own, logs in later and
# hears only each row's last minute in the snapshot: F5 (the sector index
# trends, 147) asks the server for the rows' ticks ('_' 'T'), and the
# answers must fill them. Its tick file (TICK/<day>/Index, read by tickdump)
# must then hold every minute from 09:01 on, at its number, of every row the
# screen asked for, and so must the first client's, which heard the burst.
set -euo pipefail
bin=$1
server=$2
tickdump=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
# The day begins at 10:00 (nothing played before it): the rows' first step
# plays their minutes from the open, the burst the first client hears.
start_server "$server" --scenario tcp-realtime --start 10:00 --start-empty || fail "the test server did not start"

. "$(dirname "$0")/headless_program.sh"

# The first client: it logs in, restarts on the server's name table and
# stays on 144 until the rows' first minutes have come.
program_data
first=$data
start ""
wait_for 120 opened 1 || fail "the first client did not open the quote main screen"
burst() { grep -q "^TCP <- named command AP_REAL_TIME" "$work/server.log" && [ "$(grep -c "snapshot of" "$work/server.log")" -ge 2 ]; }
wait_for 60 burst || fail "the first client did not log in twice"
settle 10
stop "the first client"

# The second client: a fresh data folder beside the first.
data=$work/data2
mkdir -p "$data"
cp "$first/CONFIG.DAT" "$data/CONFIG.DAT"
start ""
wait_for 120 opened 1 || fail "the second client did not open the quote main screen"
stop "the second client's first start"
before=$(grep -c "^TCP <- request 5F 54" "$work/server.log" || true)
start "F5"
wait_for 90 traced "[類股走勢] IN" || fail "F5 did not open the sector index trends"
# Every row asked for (first its newest tick) is asked again from its first
# missing tick on, and answered.
answered() {
  awk '/^TCP <- request 5F 54/ { code = $6 $7; asked[code] = 1; from = (($8 $9) != "FFFF"); next }
       from && /^-> tick answer of [1-9]/ { done[code] = 1 } { from = 0 }
       END { n = 0; for (c in asked) { n++; if (!(c in done)) exit 1 } exit n == 0 }' "$work/server.log"
}
# The screen asks for its rows one after the other: done once all asked so
# far are answered and no new request came for 8 seconds.
asked=-1
for _ in $(seq 20); do
  n=$(grep -c "^TCP <- request 5F 54" "$work/server.log" || true)
  answered && [ "$n" = "$asked" ] && break
  asked=$n
  settle 8
done
answered || fail "not every row asked for got its ticks from its first missing one: $(grep -A1 "request 5F 54" "$work/server.log" | tail -n 8)"
settle 5
stop "the trend screen"
[ "$(grep -c "^TCP <- request 5F 54" "$work/server.log")" -gt "$before" ] || fail "F5 asked for no row's ticks"

# rows FOLDER: per row the screen asked for (its code word), the numbers of
# its ticks held and how many of the minutes 09:01-10:00 are held at their
# number with a value: "code count minutes".
day=${run_ymd:4}
codes=$(grep -oE "^TCP <- request 5F 54 .. .." "$work/server.log" | awk '{ print $7 $6 }' | sort -u)
rows() {
  local file=$1/TICK/$day/Index
  [ -f "$file" ] || { echo "no $file"; return; }
  "$tickdump" "$file" --ticks 20 | awk -v codes="$codes" '
    function hex(s,   i, r) { r = 0; for (i = 1; i <= length(s); i++) r = r * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return r }
    BEGIN { n = split(codes, c, "\n"); for (i = 1; i <= n; i++) want[tolower(c[i])] = 1 }
    # The key begins with the code word and the class word 95, little-endian.
    /^  key / { code = tolower(substr($2, 3, 2) substr($2, 1, 2)); on = (code in want) && tolower(substr($2, 5, 4)) == "5f00"
                if (on) { count[code] = $6; sub(/\/.*/, "", count[code]) } }
    # A tick: time, bid, ask, value, total (little-endian 32-bit); minute k ends at 32460 + 60k.
    on && /^    #/ {
      k = substr($1, 2) + 0
      t = hex(tolower(substr($2, 7, 2) substr($2, 5, 2) substr($2, 3, 2) substr($2, 1, 2)))
      v = substr($2, 25, 8)
      if (k < 60 && t == 32460 + 60 * k && v != "00000000") minutes[code]++
    }
    END { for (code in want) printf "%s %d %d\n", code, count[code], minutes[code] }'
}
for folder in "$data" "$first"; do
  got=$(rows "$folder")
  [ -n "$got" ] || fail "no row of $folder was asked for"
  short=$(echo "$got" | awk '$3 < 60')
  [ -z "$short" ] || fail "rows of $folder without every minute from 09:01 to 10:00 (code, ticks, minutes held): $short"
done
echo "sector-kind rows: $(echo "$codes" | wc -w) rows asked for by a late client hold every minute from 09:01, as the first client's"
