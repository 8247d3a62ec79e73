#!/usr/bin/env bash
# A hard stop mid-stream: the program is killed (SIGKILL) while the test
# quote server trades, then started again on the same data root. The
# restarted program opens its status files and tick files without a
# damaged-file trace, every tick on disk before the kill is still there, and
# it goes on storing the server's trades.
set -euo pipefail
bin=$1
server=$2
tickdump=$3
work=$(mktemp -d)
fail() {
  echo "hard stop: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
. "$(dirname "$0")/headless_program.sh"
start_server "$server" --scenario tcp-realtime --interval 20
program_data

# The ticks on disk, "FILE KEY COUNT" per key of the listed, OTC and
# warrant day files.
ticks() {
  local f
  find "$data" -ipath '*/tick/*' -type f \( -iname stk -o -iname otc -o -iname subs \) -print0 |
    while IFS= read -r -d '' f; do
      "$tickdump" "$f" | awk -v f="${f#"$data"/}" '/^  key / { c = $6; sub(/\/.*/, "", c); n[$2] += c }
        END { for (k in n) print f, k, n[k] }'
    done | sort
}
total() { awk '{ s += $3 } END { print s + 0 }' "$1"; }
stored() { ticks >"$work/now"; [ "$(total "$work/now")" -ge "$1" ]; }

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
wait_for 120 stored 60 || fail "the first start stored no ticks"
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
ticks >"$work/before"
before=$(total "$work/before")

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the restart did not reach the quote main screen"
# It goes on storing the server's trades.
wait_for 120 stored $(( before + 60 )) || fail "the restart stored no new ticks (had $before)"
stop
log
# (The legacy tables say "missing or damaged" for kinds the server never fills.)
damaged=$(grep -E "損壞|損毀|damaged|檔頭錯誤|內容錯誤|ItemLoadAll失敗|not a tick file" "$work/log" | grep -v -e pNewItem -e "some files missing or damaged" || true)
[ -z "$damaged" ] || fail "the restart found damaged files: $damaged"
ticks >"$work/after"
# Every key keeps at least the ticks it had on disk before the kill.
lost=$(join -j1 <(awk '{ print $1 "|" $2, $3 }' "$work/before" | sort) <(awk '{ print $1 "|" $2, $3 }' "$work/after" | sort) -a1 -e0 -o '0,1.2,2.2' |
  awk '$3 < $2 { print $1 " had " $2 " ticks, has " $3 }')
[ -z "$lost" ] || fail "ticks written before the kill are gone: $lost"
echo "hard stop: after SIGKILL the restart kept the $before ticks on disk, found no damaged file and stored $(( $(total "$work/after") - before )) more"
