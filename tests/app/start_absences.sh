#!/usr/bin/env bash
# What the program still lacks, as its first start says it: every trace line
# of a first start against the test quote server that names a stand-in (a
# service not built, not attached, not wired or not installed) must be in
# expected_absences.txt, and every line listed there must still be traced.
# Wiring a service takes its line out of the list in the same change.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
expected=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
fail() {
  echo "start absences: $1"
  [ -e "$work/log" ] && tail -n 40 "$work/log"
  # The program's own output: a sanitizer's report lands here.
  [ -e "$work/out" ] && grep -av "pNewItem" "$work/out" | tail -n 200
  exit 1
}

start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --headless --data "$data" >"$work/out" 2>&1 &
program_pid=$!

# The start is over when the restarted cycle shows live quotes on screen
# 144; the orderly end that follows belongs to it too.
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the quote main screen shows no listed stocks"
live() { "$ddeclient" --socket "$work/dde.sock" --count 1 2330 TRADE 2>/dev/null | grep -E ' [1-9][0-9]*(\.[0-9]+)?$' >/dev/null; }
wait_for 120 live || fail "2330 has no trade price"
# A slower build (a sanitizer's) reaches the later stand-ins later: the end
# waits until each listed line is traced (a line that never comes is
# reported below as no longer traced).
sed -E -e '/^(#|$)/d' -e 's/[[:space:]]+#[^#]*$//' "$expected" | LC_ALL=C sort -u >"$work/listed"
all_listed() {
  log
  while IFS= read -r line; do grep -qF -- "$line" "$work/log" || return 1; done <"$work/listed"
}
wait_for 120 all_listed || true
kill -TERM "$program_pid"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
log

# An absence line, without its time stamp; each once (the kernels' lines
# come at every cycle). A start that traces none leaves the list empty.
{ grep -E 'not (built|attached|wired|installed)|stand-in|尚未|no [a-zA-Z -]+ (attached|installed)' "$work/log" || true; } |
  sed -E 's/^<[^>]*> //' | LC_ALL=C sort -u >"$work/seen"
new=$(LC_ALL=C comm -23 "$work/seen" "$work/listed")
gone=$(LC_ALL=C comm -13 "$work/seen" "$work/listed")
[ -z "$new" ] || { printf 'not in %s:\n%s\n' "$expected" "$new"; exit 1; }
[ -z "$gone" ] || { printf 'listed in %s but no longer traced (take them out):\n%s\n' "$expected" "$gone"; exit 1; }
echo "start absences: the first start traces exactly the listed stand-ins"
