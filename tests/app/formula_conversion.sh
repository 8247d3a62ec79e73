#!/usr/bin/env bash
# The first-generation formulas and conditions of a data root (mkhistory
# writes the one window's SYSTEM\FORMULA.TXT, CONDITIO.TXT and their names)
# are converted into the window's formula and condition sets at start: the
# sets and their group files in USERFMA, the markers beside them. The next
# start converts nothing and leaves the marker as it was; a touched source
# converts again. The formula tool does the same run.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
fmatool=$4
work=$(mktemp -d)
fail() {
  echo "formula_conversion: $1"
  [ -e "$work/log" ] && grep -aF "舊轉新" "$work/log" | tail -n 20
  [ -e "$work/log" ] && grep -aF "第[" "$work/log" | tail -n 20
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
history_root --days 30
program_data
[ -s "$data/SYSTEM/FORMULA.TXT" ] || fail "mkhistory wrote no first-generation formulas"
. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[舊轉新] 轉換 USERFMA\\_KIVFor1.dat" || fail "the first start converted no formula set"
wait_for 60 traced "[舊轉新] 轉換 USERFMA\\_KIVCon1.dat" || fail "the first start converted no condition set"
for line in "第[1]條 = [D 1 ( C - 20MA ) * 100 / 20MA]" "第[5]條 = [M 1 C - O]" "第[1]條 = [D 1 C > 20MA & V > 5MV]"; do
  traced "$line" || fail "no trace \"$line\""
done
stop "the first start"
for f in _KIVFor1.dat _KIVFor1.nam _KIVFor1.fma O2NForm.dat _KIVCon1.dat O2NCond.dat; do
  [ -s "$data/USERFMA/$f" ] || fail "no USERFMA\\$f"
done
grep -q "^1=" "$data/USERFMA/_KIVFor1.nam" || fail "the names of the set were not kept"
cp "$data/USERFMA/O2NForm.dat" "$work/marker"

start ""
wait_for 120 traced "[舊轉新] 舊公式與條件皆未變動,不轉換" || fail "the second start converted again"
traced "螢幕1的舊公式檔未變動,不轉換!!" || fail "the second start did not say the source was unchanged"
stop "the second start"
cmp -s "$data/USERFMA/O2NForm.dat" "$work/marker" || fail "a start without edits changed the marker"

touch -d "2024-01-02 03:04:05" "$data/SYSTEM/FORMULA.TXT"
out=$("$fmatool" convert --data "$data") || fail "fmatool convert failed: $out"
echo "$out" | grep -qxF "saved USERFMA\\_KIVFor1.dat" || fail "fmatool did not convert the touched source: $out"
out=$("$fmatool" convert --data "$data") || fail "fmatool convert failed: $out"
echo "$out" | grep -qxF "nothing to convert" || fail "fmatool converted an unchanged source: $out"
echo "formula_conversion: the start converted SYSTEM\\FORMULA.TXT into USERFMA\\_KIVFor1, the next start converted nothing, a touched source converted again"
