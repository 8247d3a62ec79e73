#!/usr/bin/env bash
# A formula linked and run as a user's screen would: over a data root
# mkhistory wrote, fmatool run gives the three-up-bars condition of
# FORMULA\三陽線.FMA on 2330's last five days, the same as worked out here
# from the day bars mkhistory reports, and the same as the committed golden.
set -euo pipefail
fmatool=$1
mkhistory=$2
golden=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "fmatool run: $1"
  exit 1
}
mk=("$mkhistory" --data "$work/data" --universe small --days 120 --minute-days 2 --date 2026-12-28)
"${mk[@]}" >"$work/mkhistory.log" 2>&1 || fail "mkhistory failed: $(cat "$work/mkhistory.log")"
run() { "$fmatool" run --data "$work/data" --today 2026-12-28 "$@"; }

run --group 'FORMULA\三陽線.FMA' --formula 三陽線翻紅 --stock 2330 --last 5 >"$work/run.txt" || fail "the run failed: $(cat "$work/run.txt")"
[ "$(wc -l <"$work/run.txt")" = 5 ] || fail "not five values: $(cat "$work/run.txt")"
cut -f2 "$work/run.txt" | grep -qvx '[01]' && fail "values other than 0 and 1: $(cat "$work/run.txt")"

# The condition from the day bars, over all of them (a bar before the first
# reads 0): up bar, three in a row, each closing higher, after a bar that
# did not close up.
run --group 'FORMULA\三陽線.FMA' --formula 三陽線翻紅 --stock 2330 --last 0 >"$work/all.txt" || fail "the whole run failed"
"${mk[@]}" --print 2330 --bars 1000 >"$work/print.txt" || fail "mkhistory --print failed"
awk -F'\t' '$1 == "day" { n++; d[n] = $2; o[n] = $3 + 0; c[n] = $6 + 0 }
  END { for (k = -3; k <= 0; k++) { o[k] = 0; c[k] = 0 }
        for (i = 1; i <= n; i++) {
          up = c[i] > o[i] && c[i-1] > o[i-1] && c[i-2] > o[i-2] && c[i] > c[i-1] && c[i-1] > c[i-2] && c[i-3] <= o[i-3]
          printf "%s\t%d\n", d[i], up } }' "$work/print.txt" >"$work/expected.txt"
diff "$work/expected.txt" "$work/all.txt" >/dev/null || fail "values differ: $(diff "$work/expected.txt" "$work/all.txt")"
grep -q $'\t1$' "$work/all.txt" || fail "the condition never holds"
diff "$golden" "$work/run.txt" >/dev/null || fail "differs from the golden: $(diff "$golden" "$work/run.txt")"

# A group or formula that is not there: the template's error text, exit 1.
rc=0
out=$(run --group 'FORMULA\NONE.FMA' --formula x --stock 2330) || rc=$?
[ "$rc" = 1 ] || fail "a missing group ended with $rc"
[ "$out" = "找不到[ NONE ]這個群組公式檔" ] || fail "unexpected error: $out"
rc=0
out=$(run --group 'FORMULA\三陽線.FMA' --formula nosuch --stock 2330) || rc=$?
[ "$rc" = 1 ] || fail "a missing formula ended with $rc"
[ "$out" = "群組公式檔[ 三陽線 ]中找不到函式[ nosuch ]" ] || fail "unexpected error: $out"
echo "fmatool run: ok"
