#!/usr/bin/env bash
# The formulas' history reader tried on the simulated market: over a data
# root mkhistory wrote, fmatool series gives the closes mkhistory reports
# of its own files, and the ex-rights closes of a stock before its ex day
# are its closes less the cash dividend, the newest close unchanged.
set -euo pipefail
fmatool=$1
mkhistory=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "fmatool series: $1"
  exit 1
}
mk=("$mkhistory" --data "$work/data" --universe small --days 120 --minute-days 2 --date 2026-12-28)
"${mk[@]}" >"$work/mkhistory.log" 2>&1 || fail "mkhistory failed: $(cat "$work/mkhistory.log")"
series() { "$fmatool" series --data "$work/data" --today 2026-12-28 "$@"; }

# Closes of the day and week files: mkhistory prints them in hundredths.
"${mk[@]}" --print 2330 --bars 5 >"$work/print.txt" || fail "mkhistory --print failed"
awk -F'\t' '$1 == "day" { printf "%s\t%s\n", $2, $6 / 100 }' "$work/print.txt" >"$work/days.expected"
series --stock 2330 --field C --period day --count 5 >"$work/days.txt" || fail "no day closes"
diff "$work/days.expected" "$work/days.txt" >/dev/null || fail "day closes differ: $(diff "$work/days.expected" "$work/days.txt")"
awk -F'\t' '$1 == "week" { print $7 / 100 }' "$work/print.txt" >"$work/weeks.expected"
series --stock 2330 --field c --period week --count 5 | cut -f2 >"$work/weeks.txt" || fail "no week closes"
diff "$work/weeks.expected" "$work/weeks.txt" >/dev/null || fail "week closes differ: $(diff "$work/weeks.expected" "$work/weeks.txt")"
# The newest close is the same in every period.
last=$(tail -n1 "$work/days.txt" | cut -f2)
for p in week month min1 min5; do
  got=$(series --stock 2330 --field C --period "$p" --count 1 | cut -f2) || fail "no $p closes"
  [ "$got" = "$last" ] || fail "the newest $p close is $got, the day's $last"
done

# Five-minute bars aligned with the day closes: each bar carries its own
# close and the close of its day.
series --stock 2330 --field C --period day >"$work/alldays.txt" || fail "no day closes"
series --stock 2330 --field C --period min5 >"$work/min5.txt" || fail "no five-minute closes"
series --stock 2330 --field C --period day --align min5 >"$work/aligned.txt" || fail "no aligned series"
[ "$(wc -l <"$work/aligned.txt")" = "$(wc -l <"$work/min5.txt")" ] || fail "aligned rows are not the five-minute bars"
[ -s "$work/aligned.txt" ] || fail "no aligned rows"
paste "$work/min5.txt" "$work/aligned.txt" | awk -F'\t' '
  NR == FNR { dc[$1] = $2; next }
  $1 != $3 { bad = "times differ at " $1; exit }
  $2 != $5 { bad = $1 ": five-minute close " $5 " is not " $2; exit }
  { d = substr($1, 1, 8); if (!(d in dc) || dc[d] != $4) { bad = $1 ": day close " $4 " is not " dc[d]; exit } }
  END { if (bad != "") { print bad; exit 1 } }' "$work/alldays.txt" - || fail "aligned closes"

# The simulated dividend: a cash event of a stock with no stock dividend.
ls "$work/data/DIV" >"$work/codes.txt"
read -r code date stock cash < <(
  for s in $(awk -F'\t' '{ print $1 }' "$work/codes.txt"); do
    "${mk[@]}" --print "$s" --bars 1 2>/dev/null | awk -F'\t' -v s="$s" '$1 == "event" && $3 == 0 { print s, $2, $3, $4; exit }'
  done | head -n1
) || true
[ -n "${code:-}" ] || fail "no simulated stock has a cash dividend"
series --stock "$code" --field C --period day >"$work/c.txt" || fail "no closes of $code"
series --stock "$code" --field DIV_C --period day >"$work/divc.txt" || fail "no ex-rights closes of $code"
[ "$(wc -l <"$work/c.txt")" = "$(wc -l <"$work/divc.txt")" ] || fail "the two series differ in length"
paste "$work/c.txt" "$work/divc.txt" | awk -F'\t' -v d="$date" -v cash="$cash" '
  $1 != $3 { bad = "times differ at " $1; exit }
  { n++; last = ($2 == $4) }
  $1 < d { before++; if (($2 - cash - $4) > 0.01 || ($2 - cash - $4) < -0.01) { bad = $1 ": " $4 " is not " $2 " - " cash; exit } }
  $1 >= d && $2 != $4 { bad = $1 " changed on or after the ex day"; exit }
  END {
    if (bad != "") { print bad; exit 1 }
    if (!last) { print "the newest bar changed"; exit 1 }
    if (before == 0) { print "no bar before the ex day " d; exit 1 }
  }' || fail "ex-rights closes of $code"

# A name outside the data root and an unknown field load nothing.
rc=0
series --stock ../x --field C --period day >/dev/null 2>&1 || rc=$?
[ "$rc" = 1 ] || fail "a path as the stock ended with $rc"
rc=0
series --stock 2330 --field HOTPRICE --period day >/dev/null 2>&1 || rc=$?
[ "$rc" = 2 ] || fail "HOTPRICE ended with $rc"
echo "fmatool series: ok"
