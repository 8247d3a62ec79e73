#!/usr/bin/env bash
# The text export reached from the running terminal, headless against the
# test quote server over mkhistory's day histories: ESC on the quote main
# screen, S (系統服務), T (轉換成文字檔), the day-line item, 上市股票,
# 轉換全部股票 and the last day of 1000's history twice write that day's
# all-listed file TXT\DAY\<ROC date>DD.TXT with the date line, the heading
# and 2330's line, and the status says "轉換文字檔成功"; then the ticks of
# one listed stock chosen in the commodity chooser. A second run writes the
# ticks of the first TAIEX futures contract of the chooser (<code>_T.TXT in
# the working folder), the all-listed foreign-investor file of 2330's last
# stored day, the current quote tables and one stock's margin file.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 20
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# Data menu: DOWN (the cursor shows on the first row), DOWN, ENTER on 日線資料; market A; scope DOWN, ENTER on 轉換全部股票;
# the date range: END, ENTER twice (the last stored day). Back on the data
# menu: DOWN, ENTER on 個股當日分時價量, A (上市股票) and ENTER on the
# chooser's first entry (1101) write its ticks to TXT\TICK\1101_T.TXT.
start ESC,S,T,DOWN,DOWN,ENTER,A,DOWN,ENTER,END,ENTER,END,ENTER,DOWN,ENTER,A,ENTER
wait_for 150 traced "[TextExport] 轉換文字檔成功" || { log; tail -n 30 "$work/log"; fail "S, T and the day-line export did not succeed"; }
ticks() { [ -s "$data/TXT/TICK/1101_T.TXT" ]; }
wait_for 60 ticks || { log; tail -n 30 "$work/log"; fail "the tick export of 1101 wrote no file"; }
stop
shopt -s nullglob
files=("$data"/TXT/DAY/*DD.TXT)
[ "${#files[@]}" -eq 1 ] || fail "expected one all-listed day file, found ${#files[@]}: ${files[*]:-none}"
f=${files[0]}
name=$(basename "$f")
digits=${name%DD.TXT}
first=$(head -n 1 "$f" | tr -d '\r')
[ "$first" = "${digits:0:3}-${digits:3:4}" ] || fail "$name starts with '$first'"
iconv -f CP950 -t UTF-8 "$f" | sed -n 2p | grep -qF " 代碼   股            名      收" || fail "$name has no heading"
LC_ALL=C grep -q $'^2330  .*\r$' "$f" || fail "$name has no line of 2330: $(head -n 6 "$f" | iconv -f CP950 -t UTF-8 -c)"
grep -q $'\r$' "$f" || fail "$name has no CR LF lines"
grep -q $'\r$' "$data/TXT/TICK/1101_T.TXT" || fail "1101_T.TXT has no CR LF lines"
echo "text export: $name, $(wc -l <"$f") lines; 1101_T.TXT, $(wc -l <"$data/TXT/TICK/1101_T.TXT") lines"

# Second run. Data menu: DOWN, ENTER on 個股當日分時價量, F (台指期貨) and
# ENTER on the chooser's first contract; then DOWN seven times, ENTER on
# 外資分析資料, A (上市股票), DOWN, ENTER on 轉換全部股票, and the last day
# of 2330's foreign-investor ring.
# Then DOWN eight times and ENTER on 目前行情狀態: the market tables, the
# two markets' summary INDEX.TXT from the live market statistics, the world
# table M_INDEX.TXT, the margin rankings and JP.TXT. Last, DOWN
# six times and ENTER on 融資融券資料, A, DOWN twice and ENTER on
# 轉換單一股票, ENTER on the chooser's first stock (1101) and its last
# stored margin day: TXT\LOAN\1101_OI.TXT.
start ESC,S,T,DOWN,ENTER,F,ENTER,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,ENTER,A,DOWN,ENTER,END,ENTER,END,ENTER,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,ENTER,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,ENTER,A,DOWN,DOWN,ENTER,ENTER,END,ENTER,END,ENTER
foreign() { compgen -G "$data/TXT/foreign/*TT.TXT" >/dev/null; }
wait_for 150 foreign || { log; tail -n 30 "$work/log"; fail "the foreign-investor export wrote no file"; }
wait_for 30 traced "[TextExport] 轉換文字檔成功" || { log; tail -n 30 "$work/log"; fail "the foreign-investor export did not succeed"; }
quotes() { [ -e "$data/CurTXT/JP.TXT" ]; }
wait_for 60 quotes || { log; grep -a "轉換失敗" "$work/log" | tail -n 3; fail "目前行情狀態 did not write every table"; }
margin() { [ -s "$data/TXT/LOAN/1101_OI.TXT" ]; }
wait_for 60 margin || { log; tail -n 30 "$work/log"; fail "the margin export of 1101 wrote no file"; }
stop
loan=$data/TXT/LOAN/1101_OI.TXT
LC_ALL=C grep -q $'^1101  ' "$loan" || fail "1101_OI.TXT does not start with its code"
iconv -f CP950 -t UTF-8 "$loan" | sed -n 2p | grep -qF " 日  期     當日總量    資買" || fail "1101_OI.TXT has no heading"
[ "$(LC_ALL=C grep -c $'^[0-9][0-9][0-9]-[0-9][0-9][0-9][0-9]  .*\r$' "$loan")" -ge 1 ] || fail "1101_OI.TXT has no day line"
tse=$data/TXT/CurTXT/TSE.TXT
[ -s "$tse" ] || fail "no TSE.TXT"
iconv -f CP950 -t UTF-8 "$tse" | head -n 1 | grep -qF $'股名,代碼,漲跌,昨日量,昨收,漲停,跌停,開盤,最高,最低,買進,賣出,成交,總量,現量,內盤,外盤,定價量,昨定價量,買量,賣量\r' || fail "TSE.TXT has no heading"
LC_ALL=C grep -q $'^[^,]*,2330,[^,]*,[0-9]*,[0-9.]*,' "$tse" || fail "TSE.TXT has no row of 2330: $(head -n 4 "$tse" | iconv -f CP950 -t UTF-8 -c)"
# The listed market's row holds the weighted index the packet thread keeps
# (the amount and order columns fill as the server's minutes come: the
# converter tests play those).
index=$data/CurTXT/INDEX.TXT
[ "$(wc -l <"$index")" -eq 3 ] || fail "INDEX.TXT has not three lines: $(iconv -f CP950 -t UTF-8 -c "$index")"
iconv -f CP950 -t UTF-8 "$index" | head -n 1 | grep -qF $'名稱,昨收,指數,漲跌,金額,委買張數,委買筆數,平均買張,委賣張數,委賣筆數,平均賣張,成交張數,成交筆數,平均成交,漲停家數,跌停家數,平盤家數,上漲家數,下跌家數\r' || fail "INDEX.TXT has no heading"
iconv -f CP950 -t UTF-8 "$index" | sed -n 2p | awk -F, '$1 == "集中" && $3 + 0 > 0 && NF == 19 { ok = 1 } END { exit !ok }' ||
  fail "INDEX.TXT's listed row has no live index: $(iconv -f CP950 -t UTF-8 -c "$index" | sed -n 2p)"
iconv -f CP950 -t UTF-8 "$index" | sed -n 3p | grep -q '^店頭,' || fail "INDEX.TXT has no OTC row"
world=$data/CurTXT/M_INDEX.TXT
[ "$(wc -l <"$world")" -eq 11 ] || fail "M_INDEX.TXT has not eleven lines"
iconv -f CP950 -t UTF-8 "$world" | sed -n 2p | grep -q '^日圓,' || fail "M_INDEX.TXT does not start with 日圓"
# Futures ticks go to the working folder, not under TXT.
futures=("$data"/*_T.TXT)
[ "${#futures[@]}" -eq 1 ] || fail "expected one futures tick file, found ${#futures[@]}: ${futures[*]:-none}"
grep -q $'\r$' "${futures[0]}" || fail "$(basename "${futures[0]}") has no CR LF lines"
files=("$data"/TXT/foreign/*TT.TXT)
[ "${#files[@]}" -eq 1 ] || fail "expected one foreign-investor day file, found ${#files[@]}"
f=${files[0]}
name=$(basename "$f")
digits=${name%TT.TXT}
first=$(head -n 1 "$f" | tr -d '\r')
[ "$first" = "${digits:0:3}-${digits:3:4}" ] || fail "$name starts with '$first'"
LC_ALL=C grep -q $'^2330  .*%  .*\r$' "$f" || fail "$name has no holding line of 2330: $(head -n 6 "$f" | iconv -f CP950 -t UTF-8 -c)"
LC_ALL=C grep -q '^10' "$f" && fail "$name lists an index row"
# The data menu as S and T show it, kept as PNG (copied to $TQ_SNAPSHOT_DIR).
start ESC,S,T
wait_for 150 traced "[keys] T" || fail "S and T did not reach the program"
# The menu stays as it is drawn: the last frame is the one.
settle 3
wait_for 30 keep_frame text_export_menu || fail "no frame of the data menu"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/text_export_menu.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the data menu"
# The day-line item's market menu.
start ESC,S,T,DOWN,DOWN,ENTER
wait_for 150 traced "[menu] " || fail "the data menu did not return the day-line item"
settle 3
wait_for 30 keep_frame text_export_markets || fail "no frame of the market menu"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/text_export_markets.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the market menu"
echo "text export: $(basename "${futures[0]}"), $(wc -l <"${futures[0]}") lines; $name, $(wc -l <"$f") lines; TSE.TXT, $(wc -l <"$tse") lines; 1101_OI.TXT, $(wc -l <"$loan") lines"
echo "text export: INDEX.TXT $(iconv -f CP950 -t UTF-8 -c "$index" | sed -n 2p | tr -d '\r')"
