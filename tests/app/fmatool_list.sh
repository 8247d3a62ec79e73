#!/usr/bin/env bash
# The formula-group catalogue as a new user meets it: over a data root
# mkhistory wrote, fmatool list offers the library's Default group with its
# averages and the close and open series (formulas) and 三陽線 (conditions);
# after the first-generation formulas and conditions are converted, the user
# sets 自編1 come first with each formula (a value) and condition read out in
# words; a damaged group file ends the listing; an empty root
# has no group.
set -euo pipefail
fmatool=$1
mkhistory=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "fmatool list: $1"
  exit 1
}
"$mkhistory" --data "$work/data" --universe small --days 20 --minute-days 1 --date 2026-12-28 >"$work/mk.log" 2>&1 ||
  fail "mkhistory failed: $(cat "$work/mk.log")"
list() { "$fmatool" list --data "$work/data" "$@"; }

list >"$work/formulas.txt" || fail "the listing failed: $(cat "$work/formulas.txt")"
expected=$(printf 'group\tDefault\tFORMULA\\Default.FMA\n  MA\t< 日線 >\t5\t均線\n  MV\t< 日線 >\t5\t均量\n  HIGHEST\t< 日線 >\t20\t最高價\n  Stk_C\t< 日線 >\t收盤價\n  Stk_O\t< 日線 >\t開盤價')
[ "$(cat "$work/formulas.txt")" = "$expected" ] || fail "formulas: $(cat "$work/formulas.txt")"

list --conditions >"$work/conditions.txt" || fail "the condition listing failed"
expected=$(printf 'group\t三陽線\tFORMULA\\三陽線.FMA\n  三陽線翻紅\t< 日線 >\t三陽線翻紅')
[ "$(cat "$work/conditions.txt")" = "$expected" ] || fail "conditions: $(cat "$work/conditions.txt")"

"$fmatool" convert --data "$work/data" >"$work/convert.txt" || fail "the conversion failed"
list --windows 3 >"$work/user.txt" || fail "the listing after the conversion failed"
head -1 "$work/user.txt" | grep -qx $'group\t自編1\tUSERFMA\\\\_KIVFor1.dat' || fail "the user set is not first: $(cat "$work/user.txt")"
# The formulas are values (display items), the conditions tests.
grep -qxF $'  _1\t< 日線 >\t乖離率 \t=\t(\t收\t-\t20均線\t)\t*\t100\t/\t20均線' "$work/user.txt" ||
  fail "formula 1 is not read out: $(cat "$work/user.txt")"
grep -q $'^  _4\t< 日線 >\t漲跌 *\t=\t收\t-\t1日前收$' "$work/user.txt" ||
  fail "formula 4 is not read out: $(cat "$work/user.txt")"
list --windows 3 --conditions >"$work/user-conditions.txt" || fail "the condition listing after the conversion failed"
head -1 "$work/user-conditions.txt" | grep -qx $'group\t自編1\tUSERFMA\\\\_KIVCon1.dat' ||
  fail "the user condition set is not first: $(cat "$work/user-conditions.txt")"
grep -q $'^  _1\t< 日線 >\t均線量 *\t=\t收\t>\t20均線\t且\t量\t>\t5均量$' "$work/user-conditions.txt" ||
  fail "condition 1 is not read out: $(cat "$work/user-conditions.txt")"
grep -q $'^group\tDefault\t' "$work/user.txt" || fail "the library group is gone: $(cat "$work/user.txt")"

printf 'damaged' >"$work/data/FORMULA/Broken.FMA"
rc=0
list >"$work/broken.txt" || rc=$?
[ "$rc" = 1 ] || fail "a damaged group file ended with $rc"
grep -q "does not load" "$work/broken.txt" || fail "no message for the damaged group: $(cat "$work/broken.txt")"

mkdir -p "$work/empty"
rc=0
out=$("$fmatool" list --data "$work/empty") || rc=$?
[ "$rc" = 1 ] && [ "$out" = "無任何群組檔" ] || fail "an empty root gave $rc: $out"
echo "fmatool list: ok"
