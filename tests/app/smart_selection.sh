#!/usr/bin/env bash
# The second-generation smart selection (screen 322), headless against the
# test quote server, over a data root whose day histories mkhistory wrote:
# USERFMA\DEMO.fma (compiled by fmatool) holds "CLOSE"; FS2DISP.CFG keeps
# group 0 as self-select list 1 (USERST0.DAT: 1101 and 2330) with the
# display item "CLOSE" on day bars. ESC, A, Z open 322 and A searches:
# fs2resit.dat holds both stocks with their last close, the result screen
# (321's) lists them; ESC and N leave it unsaved, ESC leaves for 321.
# Then TAB shows group 1, every listed stock with the same item: A gives a
# row per listed stock. Back on group 1, T converts the first-generation
# formulas, shows "舊轉新完成!!" and comes back to 322; D opens 323.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
fmatool=$4
mklistfile=$5
work=$(mktemp -d)
fail() {
  echo "smart selection: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "智慧選股|Xname3|Calculator|Fma|UserChart" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
mkdir -p "$data/USERFMA" "$data/SYSTEM"
printf '#GroupName="DEMO"\r\n#public:\r\n"CLOSE"=stk.c;\r\n' >"$work/demo.src"
"$fmatool" compile "$work/demo.src" --out "$data/USERFMA/DEMO.fma" >"$work/fmatool.log" 2>&1 ||
  fail "fmatool did not compile the demo group: $(cat "$work/fmatool.log")"
"$mklistfile" "$data" "USERST0.DAT=0:1101,0:2330" || fail "the list file was not written"
# field TEXT WIDTH: an ASCII text padded with zeros to its width.
field() { printf '%s' "$1"; head -c $(($2 - ${#1})) /dev/zero; }
{
  printf '\x00\x00'                            # current group 0
  printf '\x01\x00\x00\x00\xff\xff\xff\xff'   # scope 1 (self-select), no category
  field CLOSE 33; field CLOSE 33; field DEMO 33
  head -c 68 /dev/zero                         # no parameters, the unused word
  printf '\x02\x00\x00\x00'                    # day bars
  head -c $((5 * 171 + 171 + 24 + 4)) /dev/zero  # five items, no condition, flags, list 0
  # Group 1: every listed stock (scope 5), the same display item.
  printf '\x05\x00\x00\x00\xff\xff\xff\xff'
  field CLOSE 33; field CLOSE 33; field DEMO 33
  head -c 68 /dev/zero
  printf '\x02\x00\x00\x00'
  head -c $((5 * 171 + 171 + 24 + 4)) /dev/zero
  head -c $((3 * 1233)) /dev/zero
} >"$data/SYSTEM/FS2DISP.CFG"
[ "$(stat -c %s "$data/SYSTEM/FS2DISP.CFG")" = 6167 ] || fail "the script's FS2DISP.CFG is not 6167 bytes"

. "$(dirname "$0")/headless_program.sh"
start ESC,A,Z,A,ESC,N,ESC
wait_for 150 traced "[智慧選股二代] 322 menu, group 0" || fail "ESC, A, Z did not open screen 322"
traced "[智慧選股二代] 自選股1 " || fail "322 does not show the group's scope 自選股1"
wait_for 150 traced "DISP_TOTAL=2, fs2_flag=1" || fail "A did not show the result screen of both stocks"
wait_for 60 traced "[智慧選股二代] 322 leaves for 321" || fail "ESC did not leave 322 for 321"
stop "the search"
result=$data/SYSTEM/fs2resit.dat
[ -e "$result" ] || fail "the search wrote no fs2resit.dat"
[ "$(stat -c %s "$result")" = $((1235 + 2 * 59)) ] || fail "fs2resit.dat is $(stat -c %s "$result") bytes, not two rows"
[ "$(stat -c %s "$data/SYSTEM/FS2DISP.CFG")" = 6167 ] || fail "FS2DISP.CFG was not written whole on the way out"
# The first row's first value: 1101's last day close as mkhistory prints it.
value=$(od -A n -t f8 -j $((1235 + 11)) -N 8 "$result" | tr -d ' ')
close=$("$mkhistory" --data "$data" --universe small --print 1101 --bars 1 --days 30 | awk -F'\t' '$1 == "day" {printf "%.2f", $6 / 100}')
awk -v v="$value" -v c="$close" 'BEGIN {d = v - c; exit !(c > 0 && d < 0.005 && d > -0.005)}' ||
  fail "1101's row holds $value, its last close is $close"
echo "smart selection: 1101 and 2330 searched, 1101's close $value stored"

# Group 1 over 所有上市股票: a row per listed stock, more than the list's two.
rm -f "$result"
start ESC,A,Z,TAB,A,ESC,N,ESC
wait_for 150 traced "[智慧選股二代] 所有上市股票" || fail "TAB did not show group 1 over 所有上市股票"
wait_for 150 traced ", fs2_flag=1" || fail "A did not show the result screen over the listed stocks"
wait_for 60 traced "[智慧選股二代] 322 leaves for 321" || fail "ESC did not leave 322"
stop "the search over the listed stocks"
rows=$(( ($(stat -c %s "$result") - 1235) / 59 ))
[ "$(stat -c %s "$result")" = $((1235 + rows * 59)) ] && [ "$rows" -gt 2 ] ||
  fail "fs2resit.dat of the listed stocks is $(stat -c %s "$result") bytes"
echo "smart selection: 所有上市股票 gave $rows rows"

start ESC,A,Z,T,D
wait_for 150 traced "[智慧選股二代] 322 menu, group 1" || fail "322 did not open on group 1, kept from the last visit"
traced "[智慧選股二代] 組    別: 1" || fail "the information area does not show group 1"
wait_for 150 traced "[智慧選股二代] 舊轉新完成!!" || fail "T did not convert the first-generation formulas"
menus() { log; [ "$(grep -acF '[智慧選股二代] 322 menu, group 1' "$work/log" || true)" -ge 2 ]; }
wait_for 150 menus || fail "after T the program did not come back to 322 on group 1"
wait_for 150 traced "[UserChart] 323 lists" || fail "D did not open screen 323"
stop "the conversion"
echo "smart selection: TAB, T (舊轉新完成!!) and D to 323"
