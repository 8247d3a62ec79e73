#!/usr/bin/env bash
# 刪除無用歷史資料 (ESC, S, K, Y) over a data root mkhistory prepared and the
# history download brought up to the trade date, headless against the test
# quote server whose name table gives 2330 (listed) and 5347 (OTC) an
# effective day inside their history and 2317 one before all of it. The
# clean-up cuts what an earlier commodity of the same code left: every
# per-stock history file of 2330 and 5347 (day, 5-minute, block-trade day,
# margin, foreign-investor, depository, other-data, price-volume,
# institutional and news) read back through the terminal's readers holds
# exactly its days from the effective day on, none emptied that had such
# days; 2317's hold every day they held. The futures buy/sell minutes of
# every contract whose minute bars stay, stay byte for byte.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
kinds() { "$mkhistory" --data "$data" --print-kinds "$1"; }
# The effective day: 2330's fifteenth day of history (yyyymmdd), inside its
# 5-minute days too.
effective=$(kinds 2330 | awk '$1 == "day" { print $16 }')
[ -n "$effective" ] || fail "2330 has no fifteenth day of history: $(kinds 2330 | head -n 1)"
start_server "$server" --scenario tcp-realtime --start 13:35 --start-empty --speed 20 \
  --effective-days "2330=$effective,5347=$effective,2317=20200102" || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

# The history download of the trade date as chip_download runs it: 分價量表,
# 外資分析, 三大法人, 基本分析 and 券商進出 chosen, 每日電傳.
rows=",SPACE,DOWN,SPACE,DOWN,DOWN,DOWN,DOWN,SPACE,DOWN,SPACE,DOWN,SPACE,DOWN,DOWN,SPACE,DOWN,SPACE,DOWN,DOWN,SPACE"
rows="$rows,DOWN,SPACE,DOWN,SPACE,DOWN,SPACE,DOWN,DOWN,SPACE,DOWN,SPACE"
start "ESC,H,DOWN,ENTER${rows},ESC,UP,ENTER"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 300 traced "[券商進出]轉檔完畢" || fail "the broker-branch conversion did not end"
wait_for 60 traced "[三大法人]轉檔完畢" || fail "the institutional conversion did not end"
stop "the download"
for code in 2330 5347 2317; do kinds "$code" >"$work/before.$code"; done
grep -q "^jp .* $run_ymd\$" "$work/before.2330" || fail "2330's institutional file does not end on the trade date: $(grep "^jp" "$work/before.2330")"

# The clean-up from the system utilities (S on the main function list), its
# question answered Y, Q leaving the menu.
# The futures buy/sell minutes (HIS\MIN1|MIN5\future\BS\, mkhistory's)
# with their bytes, each beside its contract's minute bars.
books() { (cd "$data" && find HIS -ipath 'HIS/MIN[15]/future/BS/*' -type f -exec md5sum {} + | sort -k 2); }
books >"$work/books.before"
[ -s "$work/books.before" ] || fail "mkhistory wrote no futures buy/sell minute file"
start "ESC,S,K,Y,Q"
wait_for 150 traced "[menu] 系統服務 -> 75" || fail "K was not chosen on the system services list"
wait_for 300 traced "砍無效檔案完畢" || fail "the clean-up did not end"
settle 1
stop "the clean-up"
log
for code in 2330 5347 2317; do kinds "$code" >"$work/after.$code"; done
# A contract whose minute bars stay is a listed one: its buy/sell minutes stay
# too, byte for byte.
kept=0
while read -r sum path; do
  bars=$(sed 's#/[Bb][Ss]/#/#' <<<"$path")
  [ -e "$data/$bars" ] || continue
  [ -e "$data/$path" ] || fail "the clean-up deleted $path, the buy/sell minutes of a contract whose $bars it kept"
  [ "$(cd "$data" && md5sum "$path" | cut -d' ' -f1)" = "$sum" ] || fail "the clean-up changed $path"
  kept=$((kept + 1))
done <"$work/books.before"
[ "$kept" -gt 0 ] || fail "no contract with buy/sell minutes kept its minute bars: the run does not show them kept"

# Each kind of 2330 and 5347 keeps the days from the effective day on; 2317's
# effective day lies before its history, so each of its kinds keeps them all.
report=""
for code in 2330 5347 2317; do
  cut=$effective
  [ "$code" != 2317 ] || cut=20200102
  while read -r kind days; do
    [ "$days" != unreadable ] || fail "$code's $kind file did not read before the clean-up"
    expect=$(tr ' ' '\n' <<<"$days" | awk -v e="$cut" 'NF && $1 >= e' | tr '\n' ' ' | sed 's/ $//')
    got=$(awk -v k="$kind" '$1 == k { $1 = ""; sub(/^ /, ""); print }' "$work/after.$code")
    [ "$got" = "$expect" ] ||
      fail "$code's $kind file holds [$got] after the clean-up, not its days from $cut on [$expect] (before: [$days])"
    [ -n "$expect" ] || fail "$code's $kind file had no day from $cut on: the run does not show its cut"
    report="$report $code/$kind:$(wc -w <<<"$days")->$(wc -w <<<"$got")"
  done <"$work/before.$code"
done
echo "history cleanup: effective day $effective;$report; $kept futures buy/sell minute files kept whole"
