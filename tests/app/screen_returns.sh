#!/usr/bin/env bash
# Where ESC leads from every screen reached from the quote main screen 144,
# against the test quote server, headless: one row per screen, the keys that
# reach it, the trace of its entry and where ESC must lead. Most screens go
# back to 144 (the chart screens to the stock's tick screen 145, the market
# analysis screen to 142, the sector money flow to 147); the screens that
# stand for a quote type of their own (164, 475, 476, 155, 162) and the
# international boards 471 and 491 go to the main menu, whose F3 then opens
# 144, which sends a quote-type screen on to itself again. The rows that
# come back to 144 run in one start; each main-menu row starts again on the
# default quote screen settings.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The first start restarts its cycle on the server's name table; the later
# ones reach the listed grid of the second cycle: 台泥, 鴻海, 台積電, 長榮.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# The entry trace of each screen, by its code; "menu" is the main menu,
# which traces nothing: its F3 is the next key taken.
declare -A entry=(
  [144]="[iQuoteMain] IN" [145]="[RT_Tick] IN" [142]="[大盤走勢] IN" [143]="[大盤分析] IN"
  [147]="[類股走勢] IN" [148]="[大盤分時明細] IN" [149]="[大盤委託統計] IN" [150]="[潮汐分析圖] IN"
  [152]="[類股資金分佈] IN" [153]="[國外重要指數] IN" [157]="[iClassQuoMain] IN" [164]="[iHNTQuo] IN"
  [172]="[Tek] 日線 IN" [173]="[Tek] 分線 IN" [174]="[Tek] 多圖 IN" [422]="[iEmergingTick] IN"
  [431]="[iOptionQuotation] IN" [471]="[國際指數報價] 商品[" [475]="[iAdvisorPicks] IN"
  [476]="[iSpreadQuoteList] IN" [491]="[國際指數報價列表] 指數[" [542]="[iIndexTickScreen] IN"
  [155]="[iRelatedWarrants] IN" [162]="[iWarrantQuote] IN" [TTick]="[RT_TTick] IN"
  [menu]="[keys] F3"
)

# first FROM TEXT: the number of the first line of the log from line FROM on
# that holds TEXT (read in place: a pipe that ends early would fail).
first() { awk -v from="$1" -v text="$2" 'NR >= from && index($0, text) { print NR; found = 1; exit } END { exit !found }' "$work/log"; }
# landing FROM PATTERN: after the log's line FROM, the first line of the
# screen's entry PATTERN, the first ESC taken after it, and the first entry of
# any screen (or the main menu's F3) after that ESC: prints "code line" of it.
landing() {
  local at esc code best n
  at=$(first "$1" "$2") || return 1
  esc=$(first "$at" "[keys] ESC") || return 1
  best=""
  for code in "${!entry[@]}"; do
    n=$(first "$((esc + 1))" "${entry[$code]}") || continue
    if [ -z "$best" ] || [ "$n" -lt "${best#* }" ]; then best="$code $n"; fi
  done
  [ -n "$best" ] && echo "$best"
}

results=""
# check ROW SCREEN EXPECTED FROM: ESC on SCREEN (its entry after log line
# FROM) led to EXPECTED; sets $next to the line of where it led.
check() {
  local row=$1 screen=$2 want=$3 got
  got=$(landing "$4" "${entry[$screen]}") || { results+="$row: $screen not reached or no ESC taken"$'\n'; bad=1; return; }
  next=${got#* }
  if [ "${got% *}" = "$want" ]; then
    results+="$row: ESC on $screen -> $want"$'\n'
  else
    results+="$row: ESC on $screen -> ${got% *}, not $want"$'\n'
    bad=1
  fi
}

# Rows that come back into 144 (or lead on to a screen that ESC leaves for
# 144), in one start: name, screen, expected, keys.
rows_144=(
  "Q|157|144|Q,ESC"
  "A_F7|153|144|A_F7,ESC"
  "ENTER on 2330|145|144|F4,DOWN,DOWN,ENTER,ESC"
  "F8 on 2330|172|145|F4,DOWN,DOWN,F8,ESC"
  "(172's ESC)|145|144|ESC"
  "F9 on 2330|173|145|F4,DOWN,DOWN,F9,ESC"
  "(173's ESC)|145|144|ESC"
  "C_F6 on 2330|174|145|F4,DOWN,DOWN,C_F6,ESC"
  "(174's ESC)|145|144|ESC"
  "C_F2 ENTER|422|144|C_F2,ENTER,ESC"
  "A_F2 ENTER|TTick|144|A_F2,ENTER,ESC"
  "A_L|431|144|A_L,DOWN,ENTER,ESC"
  "A_F5 ENTER|542|144|A_F5,ENTER,ESC"
  # The market screens need the index kinds of the login: later in the run.
  "F2|142|144|F4,F2,ESC"
  "F2 F2|143|142|F2,F2,ESC"
  "(143's ESC) |142|144|ESC"
  "F5|147|144|F5,ESC"
  "F5 A_F5|152|147|F5,A_F5,ESC"
  "(152's ESC)|147|144|ESC"
  "F6|148|144|F6,ESC"
  "F6 F6|149|144|F6,F6,ESC"
  "F7|150|144|F7,ESC"
)
keys=""
for r in "${rows_144[@]}"; do keys+="${r##*|},"; done
keys+="F4"
rm -f "$data"/SYSTEM/*/NQUOSCRN.SET
start "$keys"
done144() { log; [ "$(grep -cF "[keys]" "$work/log")" -ge "$(echo "$keys" | tr ',' '\n' | grep -c .)" ]; }
wait_for 240 done144 || { log; fail "the keys of the 144 rows were not all taken"; }
sleep 3
stop "the 144 rows"
log
bad=0
next=1
for r in "${rows_144[@]}"; do
  IFS='|' read -r name screen want _ <<<"$r"
  check "$name" "$screen" "$want" "$next"
done

# Rows that lead to the main menu, each from the default settings: its F3
# opens 144, which a quote-type screen's type sends on to that screen.
rows_menu=(
  "S_F5|164|S_F5,ESC,F3"
  "A_N on the advisor|475|A_N,DOWN,DOWN,DOWN,ENTER,ESC,F3"
  "C_F9|476|C_F9,ESC,F3"
  "C_F8|471|C_F8,ESC,F3"
  "C_F10|491|C_F10,ESC,F3"
  "Z ENTER on 2330's warrants|155|F4,DOWN,DOWN,Z,DOWN,DOWN,ENTER,ESC,F3"
  ".CTLF3|162|F4,.,C,T,L,F,3,ENTER,ESC,F3"
)
for r in "${rows_menu[@]}"; do
  IFS='|' read -r name screen k <<<"$r"
  rm -f "$data"/SYSTEM/*/NQUOSCRN.SET
  start "$k"
  took_f3() { traced "[keys] F3" && opened 1 && [ "$(grep -cF "[iQuoteMain] IN" "$work/log")" -ge 2 ]; }
  wait_for 150 took_f3 || true
  sleep 2
  stop "$name"
  log
  check "$name" "$screen" menu 1
  # The main menu's F3 entered 144.
  first "${next:-1}" "[iQuoteMain] IN" >/dev/null || { results+="$name: F3 on the main menu did not open 144"$'\n'; bad=1; }
done

printf '%s' "$results"
[ "$bad" = 0 ] || fail "ESC led elsewhere than the screens' own rules say"
echo "screen returns: ok"
