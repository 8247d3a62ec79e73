#!/usr/bin/env bash
# The README's run command headless at an hour of the simulated day:
# bench/run_command_at.sh [HH:MM] (default 13:40) starts scripts/run.sh
# --headless on a fresh data root with the test server's clock at HH:MM,
# keeps 90 s of live quotes (two waits: a wait holds at most 65 s), then
# leaves the program by its keys (F4, ESC,
# Q, Y). The quote main screen's cell dump is read against the day the
# server wrote as it stopped: every row whose stock traded shows a last
# price and the day's volume as played. Prints one line; exits 1 when a row
# disagrees. A measure of the run command, run by hand (docs/performance.md).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
at=${1:-13:40}
work=$(mktemp -d)
trap '[ "${keep:-}" = 1 ] || rm -rf "$work"' EXIT
export TWQUOTE_DATA=$work/data
# An address of its own on the loopback: the test server's ports are fixed.
export TWQUOTE_SERVER_ADDRESS=${TWQUOTE_SERVER_ADDRESS:-127.$((RANDOM % 200 + 30)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))}
export TWQUOTE_SERVER_ARGS="--start $at --day-summary $work/day.sum"
export TWQUOTE_CELL_DUMP=$work/cells
started=$(date +%s)
"$top/scripts/run.sh" --headless --keys "WAIT:45000,WAIT:45000,F4,ESC,Q,Y" >"$work/run.log" 2>&1 || {
  tail -n 20 "$work/run.log"
  echo "run command at $at: the run command ended with an error"
  exit 1
}
for _ in $(seq 1 30); do [ -s "$work/day.sum" ] && break; sleep 1; done
[ -s "$work/day.sum" ] || { echo "run command at $at: the test server wrote no day summary"; exit 1; }
[ -s "$work/cells.0" ] || { keep=1; echo "kept $work"; tail -n 5 "$work/data/quoteserver.log"; echo "run command at $at: the quote main screen dumped no cells"; exit 1; }
"$top/build/tools/quoteserver/quoteserver" --universe full --list-stocks | iconv -f CP950 -t UTF-8 |
  awk '{ print $2, $5 }' >"$work/names"
iconv -f CP950 -t UTF-8 -c "$work/cells.0" >"$work/cells.txt"
awk -v names="$work/names" -v sum="$work/day.sum" -v at="$at" -F'\t' '
  BEGIN {
    while ((getline l < names) > 0) { split(l, a, " "); code[a[2]] = a[1] }
    while ((getline l < sum) > 0) { n = split(l, a, " "); if (a[1] == "STK" || a[1] == "OTC") { last[a[2]] = a[7]; lots[a[2]] = a[8] } }
  }
  NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
  $1 != "" {
    c = code[$1]; rows++
    if (c == "" || !(c in last)) { printf "run command at %s: the row %s is no stock the server played\n", at, $1; bad = 1; exit }
    if (last[c] == 0) next
    shown = $(col["成交"]); gsub(/[+#]/, "", shown)
    if (shown == "" || int(shown * 100 + 0.5) != last[c] || $(col["總量"]) != lots[c]) {
      printf "run command at %s: %s %s shows %s x %s, the server played %.2f x %d\n", at, c, $1, shown, $(col["總量"]), last[c] / 100, lots[c]; bad = 1; exit
    }
    traded++; volume += lots[c]
  }
  END { if (!bad) printf "run command at %s: %d rows, %d traded, their last and day volume as played (%d lots)\n", at, rows, traded, volume; exit bad }
' "$work/cells.txt"
echo "run command at $at: $(($(date +%s) - started)) s in all"
