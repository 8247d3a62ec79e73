#!/usr/bin/env bash
# The runs' shared histories (write_history): three runs asking at once for
# one small history over an empty cache get one mkhistory run between them
# and the same files as mkhistory writes without the cache; a change in one
# copy is not seen by the next; another argument, or another mkhistory
# binary, is another history.
set -euo pipefail
real=$1
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs zstd

# mkhistory through a wrapper that counts its runs.
mkhistory=$work/mkhistory
printf '#!/bin/sh\necho run >>"%s/runs"\nexec "%s" "$@"\n' "$work" "$real" >"$mkhistory"
chmod +x "$mkhistory"
runs() { cat "$work/runs" 2>/dev/null | wc -l; }

export TQ_HISTORY_CACHE=$work/cache
args=(--universe small --days 7 --minute-days 1)
for i in 1 2 3; do
  write_history "$work/copy$i" "${args[@]}" >"$work/out$i" 2>&1 &
  pids[i]=$!
done
for i in 1 2 3; do wait "${pids[i]}" || fail "write_history $i failed: $(cat "$work/out$i")"; done
entries() { find "$TQ_HISTORY_CACHE" -name history.tar.zst | wc -l; }
[ "$(runs)" = 1 ] || fail "three runs of one history ran mkhistory $(runs) times"
[ "$(entries)" = 1 ] || fail "three runs of one history made $(entries) packed histories"
TQ_HISTORY_CACHE="" write_history "$work/plain" "${args[@]}" >"$work/out.plain" 2>&1 || fail "mkhistory failed: $(cat "$work/out.plain")"
for i in 1 2 3; do
  diff -r "$work/plain" "$work/copy$i" >"$work/diff" || fail "copy $i differs from mkhistory's own: $(head -n 5 "$work/diff")"
  cmp -s "$work/out.plain" "$work/out$i" ||
    [ "$(sed 's/ in [0-9.]* s$//' "$work/out.plain")" = "$(sed 's/ in [0-9.]* s$//' "$work/out$i")" ] ||
    fail "copy $i gave another output: $(cat "$work/out$i")"
done
[ "$(find "$work/copy1" -type f | wc -l)" -gt 100 ] || fail "the history holds only $(find "$work/copy1" -type f | wc -l) files"

# A run's change stays in its own folder.
day=$(find "$work/copy1/HIS/DAY" -type f -print -quit)
printf 'changed' >>"$day"
write_history "$work/copy4" "${args[@]}" >/dev/null 2>&1 || fail "the fourth copy failed"
[ "$(runs)" = 2 ] || fail "the fourth copy ran mkhistory again"
diff -r "$work/plain" "$work/copy4" >/dev/null || fail "the fourth copy holds the first's change"

# Another argument, and another binary, are other histories.
write_history "$work/other" --universe small --days 8 --minute-days 1 >/dev/null 2>&1 || fail "--days 8 failed"
[ "$(entries)" = 2 ] || fail "--days 8 shared the packed history of --days 7"
echo "# rebuilt" >>"$mkhistory"
write_history "$work/rebuilt" "${args[@]}" >/dev/null 2>&1 || fail "the changed binary failed"
diff -r "$work/plain" "$work/rebuilt" >/dev/null || fail "the changed binary's history differs"
# The changed binary's history replaced those of the first.
[ "$(entries)" = 1 ] || fail "another mkhistory binary left $(entries) packed histories, not its own only"
echo "history cache: three runs, one mkhistory run, the same files; a change stays in its copy; other arguments and binaries get their own"
