#!/usr/bin/env bash
# The stock options kind from the history download screen (code 115),
# headless against the test quote server that plays the session's last
# minutes fast and then serves today, into a data root mkhistory prepared:
# with only 個股選擇權 chosen (the simulated index options' product code is
# one this kind converts), ENTER on 每日電傳 downloads today's ".OD3" and
# ".OM1": the played monthly series gain today's day bar, and the day file
# becomes CUR_OPT.DAT, which the running options kernel reads again; after a
# restart the option screen 431 opens on it, the tick chart of its strike's
# call shows the day and that contract's day chart ends on today's bar.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
start_server "$server" --scenario tcp-realtime --start 13:20 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
. "$(dirname "$0")/download_today.sh"

today=$run_day
day=$run_ymd
# 更改設定, SPACE on every row 0-18: the chosen ones are dropped, 個股選擇權
# (row 16) is chosen; ESC stores the choices and goes back to the actions.
rows=",SPACE"
for _ in $(seq 18); do rows="$rows,DOWN,SPACE"; done
# The options kernel wrote its CUR_OPT.DAT at the end of the first start;
# made two days older, it is the status the downloaded day replaces (a file
# of the same day stays).
age_status() {
  cur=$(find "$data" -maxdepth 1 -iname "cur_opt.dat" | head -1)
  [ -n "$cur" ] || fail "the options kernel wrote no CUR_OPT.DAT"
  touch -d "@$(( $(date +%s) - 2 * 86400 ))" "$cur"
}
choose_then_download "$rows" age_status
wait_for 300 traced "轉檔正常結束，重畫畫面結束" || fail "the conversion did not end on the screen"
log
grep -qE "request code 151 days [0-9]+-$today" "$work/server.log" || fail "the server was not asked for the option files up to today"
grep -qF "request code 132 " "$work/server.log" && fail "技術分析 was downloaded though not chosen"
n=0
while IFS= read -r f; do
  [ "$(last_day "$f")" = "$today" ] && n=$((n + 1))
done < <(find "$data" -ipath "*/his/day/option/*" -type f)
[ "$n" -gt 0 ] || fail "no option series' day file gained today's bar"
# The index options' near month (the lowest month folder of product 40):
# a call and a put gained today's bar.
near=$(find "$data" -ipath "*/his/day/option/94/0040/*" -type d | sort | head -1)
[ -n "$near" ] || fail "no day files of the index options"
calls=0 puts=0
for f in "$near"/*C "$near"/*P; do
  [ -f "$f" ] && [ "$(last_day "$f")" = "$today" ] || continue
  case "$f" in *C) calls=$((calls + 1)) ;; *P) puts=$((puts + 1)) ;; esac
done
[ "$calls" -gt 0 ] && [ "$puts" -gt 0 ] ||
  fail "the index options' near month ($(basename "$near")) has $calls calls and $puts puts with today's bar"
[ "$(( $(stat -c %Y "$cur") / 86400 ))" -gt "$(( $(date +%s) / 86400 - 2 ))" ] ||
  fail "the day file did not become CUR_OPT.DAT (it is still the older one)"
# The running options kernel read the new CUR_OPT.DAT.
grep -qE "\[OPKernel\] 重新讀取\[CUR_OPT.DAT\], 已讀\[[1-9][0-9]*\]筆" "$work/log" ||
  fail "the running options kernel did not read the new CUR_OPT.DAT"
stop "the download"

# After a restart the options kernel starts on that CUR_OPT.DAT; Alt+L and
# the first series open the option quotation screen 431, ENTER the tick
# chart 433 of the strike's call with today's ticks, F8 its day chart,
# whose last bar is today's from the history. The keys wait a moment for the
# session's first packets: on a loaded machine the quote screen once took
# Alt+L before they were read, and the picker opened nothing (it now says
# "尚無可選的選擇權商品" then).
start "WAIT:$(scaled 3000),A_L,DOWN,ENTER,ENTER,F8"
wait_for 150 traced "[iOptionQuotation] IN" || fail "Alt+L did not open the option screen after the restart"
wait_for 60 traced "[iOptionTickChart] IN" || fail "ENTER on the option screen did not open the strike's tick chart"
wait_for 60 traced "[Tek] 日線 IN" || fail "F8 on the option tick chart did not open the contract's day chart"
settle 3
stop "the option day chart"
log
grep -qE "\[OPKernel\] 讀取\[CUR_OPT.DAT\], 已讀\[[1-9][0-9]*\]筆" "$work/log" ||
  fail "the options kernel did not start on the new CUR_OPT.DAT"
grep -qE "\[選擇權報價\]序列.*履約價\[[1-9][0-9]*\]列" "$work/log" || fail "the option screen built no strike row"
grep -qF "沒有即時資料" "$work/log" && fail "the option tick chart found no live data of the strike"
line=$(grep -F "[Tek] 日線 " "$work/log" | grep -F "K線數[" | tail -n 1)
[ -n "$line" ] || fail "the option day chart did not say its bars"
chart_day=$(sed 's/.*最後日期\[\([^]]*\)\].*/\1/' <<<"$line")
chart_live=$(sed 's/.*今日K線\[\([^]]*\)\].*/\1/' <<<"$line")
roc=$run_ymd
[ "$chart_day" = "$((${roc:0:4} - 1911))-${roc:4:4}" ] && [ "$chart_live" = 0 ] ||
  fail "the option day chart's last bar is of $chart_day with $chart_live bars after the history, not today's from the history: $line"
echo "option download: $n option series gained today's ($today) bar from screen 115 ($calls calls, $puts puts of the near month); the kernel read the new CUR_OPT.DAT; after a restart 431, the strike's tick chart and its day chart ($chart_day)"
