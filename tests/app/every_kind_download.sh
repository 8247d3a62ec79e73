#!/usr/bin/env bash
# Every kind of the history download screen (code 115) on one simulated day,
# headless against the test quote server that plays the session's last
# minutes and its close, into a data root mkhistory prepared: 更改設定 adds
# 個股選擇權 to the kinds chosen at first (all the other data kinds), and past
# the close ESC, H and ENTER on 每日電傳 run them all. Each kind's request of
# the trade date comes back with files and no session fails, so no kind is
# reported as "資料傳輸未完成"; the run converts them and ends
# on the screen, and the converted results end on the trade date: 2330's day
# bar, BASIC.DB's date mark, GOLD's raw-materials day, YDX's world-index day,
# the TAIEX futures' order book minutes of 台指期貨's old-format step, the
# 2330 stock future's day (個股期貨).
# The files of each kind are printed.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs sqlite3 od

history_root --days 30
# From 13:20 at 20 times: the program is logged in through the day's last
# trades and the close.
start_server "$server" --scenario tcp-realtime --start 13:20 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
. "$(dirname "$0")/download_today.sh"

today=$run_day
day=$run_ymd
# The kinds' request codes in the table's order: 技術分析 ... 國際金融.
codes="132 134 135 131 137 139 140 150 141 147 152 133 158 154 155 146 151 130 145"
# 更改設定: DOWN to 個股選擇權 (row 16), SPACE chooses it; every other data
# kind is chosen already. ESC stores the choices; past the close 每日電傳.
rows=""
for _ in $(seq 16); do rows="$rows,DOWN"; done
choose_then_download "$rows,SPACE"
wait_for 600 traced "轉檔正常結束，重畫畫面結束" || fail "the conversion did not end on the screen"
log
# No session ran out of time, and the trade date failed for no kind: a
# kind's result is its last day's (a kind dated before the weekend, as the
# holdings' weekly record is, asks for the Saturday and Sunday between, which
# have no files).
grep -qF "C_ExDB TimeOut" "$work/log" && fail "a kind's session ran out of time: $(grep -F "request code" "$work/server.log" | tail -n 5)"
grep -qF "day $day: no trading, no files" "$work/server.log" && fail "the server had no files of today for a kind: $(grep -F "day $day: no trading" "$work/server.log" | head -n 3)"
# Each kind asked for the trade date, and got files.
report=""
for code in $codes; do
  line=$(grep -F "request code $code days $today-$today: " "$work/server.log" | tail -n 1)
  [ -n "$line" ] || fail "the server was not asked for today with code $code: $(grep -F "request code $code " "$work/server.log" | tail -n 2)"
  files=$(sed 's/.*: \([0-9]*\) files$/\1/' <<<"$line")
  [ "$files" -gt 0 ] || fail "code $code brought no file of today"
  # Its files and their sizes, as the server logged them after the request.
  names=$(awk -v c="request code $code days $today-$today: " 'index($0, c) { on = 1; next }
    on && /^request code / { on = 0 } on && $1 == "->" && $2 == "file" { sub(/^\(/, "", $4); printf " %s(%s)", $3, $4 }' "$work/server.log")
  report="$report
  $code: $files files:$names"
done
# The conversions ran, each kind's end in the trace.
for kind in "[分價量表]轉檔完畢" "[基本分析]轉檔完畢" "[個股期貨]轉檔完畢" "[國際原物料]轉檔完畢" "[券商進出]轉檔完畢" "[三大法人]轉檔完畢"; do
  grep -qF -- "$kind" "$work/log" || fail "the trace lacks \"$kind\""
done
for line in "[分價量表] 中間檔案 $day.PQ4 不存在" "[券商進出] 中間檔[$day.BK0] 不存在" "基本面轉檔部分未轉入" \
  "[國際原物料][中間檔案] $day.IMD 不存在"; do
  grep -qF -- "$line" "$work/log" && fail "the trace says \"$line\""
done
# 基本分析 applied the day whole: BASIC.DB's date mark is today.
mark=$(sqlite3 -cmd ".timeout 30000" "$data/HIS/BASIC/BASIC.DB" "select max(MaxDate) from BAS_INFO") || fail "sqlite3 could not read BASIC.DB"
[ "$mark" = "$today" ] || fail "BASIC.DB's date mark is $mark, not today ($today)"
# GOLD's raw-materials day file ends on today (the key of its last 46-byte record).
gold=$(find "$data" -ipath "*/his/day/01e0/gold" | head -n 1)
[ -n "$gold" ] || fail "no raw-materials day file of GOLD"
gold_day=$(od -An -t d2 -j $(( $(stat -c %s "$gold") - 46 )) -N2 "$gold" | tr -d ' ')
[ "$gold_day" = "$today" ] || fail "GOLD's day file ends on $gold_day, not today"
# YDX's day file (the one 國際指數 reads its converted day back from) too.
ydx=$(find "$data" -ipath "*/his/day/0630/ydx" | head -n 1)
[ -n "$ydx" ] || fail "no day file of YDX"
ydx_day=$(od -An -t d2 -j $(( $(stat -c %s "$ydx") - 46 )) -N2 "$ydx" | tr -d ' ')
[ "$ydx_day" = "$today" ] || fail "YDX's day file ends on $ydx_day, not today"
# 台指期貨's last step converted today's old-format files: the near TAIEX
# future's order book minutes (its one-minute buy/sell file, 16-byte records
# keyed by the minute) end on today.
grep -qF -- "[台指期貨]轉檔日期[$day]" "$work/log" || fail "台指期貨's old-format step did not convert today"
grep -qF -- "[期貨買賣力]檔案[" "$work/log" && fail "the order book file did not read: $(grep -F "[期貨買賣力]" "$work/log" | head -n 1)"
book=$(find "$data" -ipath "*/his/min1/future/bs/94/0000/ff" | head -n 1)
[ -n "$book" ] || fail "no order book file of the near TAIEX future"
book_minute=$(od -An -t d4 -j $(( $(stat -c %s "$book") - 16 )) -N4 "$book" | tr -d ' ')
[ $(( book_minute / 1440 )) = "$today" ] || fail "the near TAIEX future's order book ends on day $(( book_minute / 1440 )), not today"
# 個股期貨 converted today's day of the 2330 stock future (route 94, product
# 2000): each of its months' day files ends on today.
stock_futures=$(find "$data" -ipath "*/his/day/future/94/2000/*" | sort)
[ -n "$stock_futures" ] || fail "no day file of the 2330 stock future"
for f in $stock_futures; do
  f_day=$(od -An -t d2 -j $(( $(stat -c %s "$f") - 46 )) -N2 "$f" | tr -d ' ')
  [ "$f_day" = "$today" ] || fail "the stock future's day file $(basename "$f") ends on $f_day, not today"
done
stop "the download"
# 2330's day file ends on today's bar.
"$mkhistory" --data "$data" --universe small --print 2330 --bars 1 >"$work/print.out" 2>&1 || fail "2330's day file did not read: $(cat "$work/print.out")"
read -r _ file_day _ < <(grep "^day" "$work/print.out") || fail "2330's day file has no day: $(cat "$work/print.out")"
[ "$file_day" = "$day" ] || fail "2330's last day is $file_day, not today"
echo "every kind download: today ($today), every kind with files:$report"
