#!/usr/bin/env bash
# The institutional, price-volume, fundamentals, broker-branch and
# foreign-investor kinds from the history download screen (code 115),
# headless against the test quote server past the close, into a data root
# mkhistory prepared: ESC, H and ENTER on 每日電傳 with only 分價量表, 外資分析,
# 三大法人, 基本分析 and 券商進出 chosen ask the server for today's files of
# each; 三大法人 converts its base files into JP\CONVDATE, MII.DB and 2330's
# JP file, 外資分析 into 2330's foreign-investor ring and 基本分析 the day's
# statements into BASIC.DB (its date mark the trade date); the server started
# past the close with nothing before its start (--start-empty) and played no
# trade, so 分價量表 and 券商進出 end well with no file of the trade date (the
# every-kind run plays the close and has them).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs sqlite3

history_root --days 30
start_server "$server" --scenario tcp-realtime --start 13:35 --start-empty --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

today=$run_day
# 更改設定, then SPACE drops every chosen row but 分價量表 (2), 外資分析 (3),
# 三大法人 (4), 基本分析 (8) and 券商進出 (11); 個股選擇權 (16) starts unchosen.
# ESC stores the choices, UP and ENTER run 每日電傳.
rows=",SPACE,DOWN,SPACE,DOWN,DOWN,DOWN,DOWN,SPACE,DOWN,SPACE,DOWN,SPACE,DOWN,DOWN,SPACE,DOWN,SPACE,DOWN,DOWN,SPACE"
rows="$rows,DOWN,SPACE,DOWN,SPACE,DOWN,SPACE,DOWN,DOWN,SPACE,DOWN,SPACE"
start "ESC,H,DOWN,ENTER${rows},ESC,UP,ENTER"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 300 traced "[券商進出]轉檔完畢" || fail "the broker-branch conversion did not end"
log
for code in 135 131 137 141 133; do
  grep -qF "request code $code days $today-$today" "$work/server.log" || fail "the server was not asked for today with code $code"
done
grep -qF "request code 132 " "$work/server.log" && fail "技術分析 was downloaded though not chosen"
for line in "[分價量表]轉檔完畢" "[外資分析]轉檔完畢" "[三大法人]轉檔完畢" "[基本分析]轉檔完畢" \
  "[三大法人][QSD][QS1]記錄轉檔日期[$run_ymd]" \
  "[分價量表] 中間檔案 $run_ymd.PQ4 不存在" \
  "[券商進出] 中間檔[$run_ymd.BK0] 不存在"; do
  grep -qF -- "$line" "$work/log" || fail "the trace lacks \"$line\""
done
grep -qF "基本面轉檔部分未轉入" "$work/log" && fail "the trade date's statements were not all applied"
# JP\CONVDATE and 2330's JP file end today (the header's newest day, bytes
# 4-5); the converted days' files are gone.
for f in JP/CONVDATE JP/2330.JP; do
  [ -f "$data/$f" ] || fail "no $f"
  newest=$(od -An -t d2 -j 4 -N 2 "$data/$f" | tr -d ' ')
  [ "$newest" = "$today" ] || fail "$f ends on $newest, not today ($today)"
done
day=$run_ymd
for f in "$day.QSD" "$day.QS1" "$day.TWF" "$day.TWO"; do
  [ -e "$data/$f" ] && fail "$f stayed after its conversion"
done
grep -qF "[外資分析]轉檔上市" "$work/log" && grep -qF "[外資分析]轉檔上櫃" "$work/log" || fail "外資分析 converted no market"
rows=$(sqlite3 -cmd ".timeout 30000" "$data/HIS/MII/MII.DB" "select count(*) from MII where Date = '$run_date' and StockId in ('2330', '1000', '4000')") ||
  fail "sqlite3 could not read MII.DB"
[ "$rows" = 3 ] || fail "MII.DB lacks today's rows of 2330 and the markets ($rows)"
# 基本分析 applied the trade date's statements whole: its date mark is today.
mark=$(sqlite3 -cmd ".timeout 30000" "$data/HIS/BASIC/BASIC.DB" "select max(MaxDate) from BAS_INFO") || fail "sqlite3 could not read BASIC.DB"
[ "$mark" = "$today" ] || fail "BASIC.DB's date mark is $mark, not today ($today)"
[ -e "$data/$day.PSY" ] && fail "$day.PSY stayed after its conversion"
stop "the download"
echo "chip download: today ($today) asked for the five kinds; the institutional, foreign-investor and fundamentals days converted"
