#!/usr/bin/env bash
# Both generations of the smart selection agree, headless against the test
# quote server over the small test market's history (mkhistory): condition
# 0 of CONDITIO.TXT, "D 1 C > 5MA", searched in screen 321 (group 0 of
# DISPITEM.CFG, every listed and OTC stock) and saved as potential group 0
# (FS_STK.DAT); then Z opens 322, T converts the first-generation formulas
# and conditions into formula groups, B and the condition row's selector
# choose the converted condition, A searches every listed and OTC stock
# (322's group 0, no FS2DISP.CFG yet) and the result is saved as potential
# group 1 (FS_STK01.dat). The two groups hold the same stocks.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
dsdump=$4
work=$(mktemp -d)
fail() {
  echo "smart selection agree: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "智慧選股|Fma|舊轉新|DISP_TOTAL" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 60
# After the close, so that the search runs on any configuration.
start_server "$server" --scenario tcp-realtime --interval 20 --start 14:00 || fail "the test server did not start"
program_data
mkdir -p "$data/SYSTEM"
printf 'D 1 C\r\n' >"$data/SYSTEM/FORMULA.TXT"
printf 'D 1 C > 5MA\r\n' >"$data/SYSTEM/CONDITIO.TXT"
# group 0; group 0: condition 0, display formula 0; groups 1-5 empty
{
  printf '\x00\x00'
  printf '\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff'
  for g in 1 2 3 4 5; do printf '\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff'; done
} >"$data/SYSTEM/DISPITEM.CFG"

. "$(dirname "$0")/headless_program.sh"

# The keys of a potential group as dsdump lists its table of FS_ID.DAT.
group_keys() {
  local ids
  ids=$(find "$data" -iname FS_ID.DAT | head -n 1)
  [ -n "$ids" ] || return 0
  "$dsdump" "$ids" 2>/dev/null | awk -v t="$1" '
    /^table / {on = index($0, "table \"" t "\":") == 1; next}
    on && /^  row [0-9]+: / {sub(/^  row [0-9]+: /, ""); print}' | sort
}

# 321: A searches, ESC, Y and ENTER save the result as group 0.
start "C_F9,ESC,A,A,A,ESC,Y,ENTER,Q"
wait_for 150 traced "[iSmartSelection1] IN" || fail "A and A on the function menu did not open screen 321"
wait_for 150 traced "DISP_TOTAL=" || fail "A on 321 showed no result screen"
log
total=$(grep -aF "DISP_TOTAL=" "$work/log" | tail -n 1 | sed 's/.*DISP_TOTAL=\([0-9]*\).*/\1/')
[ "$total" -ge 1 ] || fail "the first-generation search kept no stock"
wait_for 60 traced "[智慧選股] 潛力股 FS_STK.DAT ${total}檔" || fail "ESC, Y and ENTER saved no group 0"
wait_for 60 traced "[iSmartSelection1] OUT" || fail "Q did not leave screen 321"
stop "the first generation's search"

# 322: Z, T (converts, comes back to 322), B, DOWN to the condition row,
# ENTER opens the selector, ENTER to its formulas, ENTER chooses the first
# and ENTER accepts its parameters; A searches from the panel; ESC, Y, DOWN
# and ENTER save the result as group 1.
start "C_F9,ESC,A,A,Z,T,B,DOWN,ENTER,ENTER,ENTER,ENTER,A,ESC,Y,DOWN,ENTER,ESC,ESC"
wait_for 150 traced "[智慧選股二代] 舊轉新完成!!" || fail "T on 322 did not convert the first-generation formulas"
wait_for 150 traced "[智慧選股二代] chose [_KIVCon1." || fail "the selector did not choose a converted condition of _KIVCon1"
wait_for 150 traced ", fs2_flag=1" || fail "A on 322 showed no second-generation result screen"
log
total2=$(grep -aF ", fs2_flag=1" "$work/log" | tail -n 1 | sed 's/.*DISP_TOTAL=\([0-9]*\).*/\1/')
wait_for 60 traced "[智慧選股] 潛力股 FS_STK01.dat ${total2}檔" || fail "ESC, Y, DOWN and ENTER saved no group 1"
wait_for 60 traced "[智慧選股二代] 322 leaves for 321" || fail "ESC did not leave 322"
stop "the second generation's search"

[ "$total2" = "$total" ] || fail "322 kept $total2 stocks, 321 kept $total"
first=$(group_keys FS_STK.DAT)
second=$(group_keys FS_STK01.dat)
[ -n "$first" ] || fail "FS_ID.DAT lists no keys of FS_STK.DAT: $("$dsdump" "$(find "$data" -iname FS_ID.DAT | head -n 1)" 2>&1 | head -n 30)"
[ "$first" = "$second" ] || fail "the groups differ: $(diff <(echo "$first") <(echo "$second") | head -n 10)"
echo "smart selection agree: 321 and 322 kept the same $total stocks (FS_STK.DAT, FS_STK01.dat)"
