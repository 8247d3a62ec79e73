#!/usr/bin/env bash
# A trader's day in a real window: the program on the window backend on a
# private X server, every key typed by xdotool as a keyboard gives it (key
# down and text input), against the test quote server's full universe over
# the history mkhistory writes, the whole simulated day at a hundred times
# the pace (a tenth of its packets), the alarms, news, trade reports and the
# download on. The server stands still at 09:30, 10:00 and 13:31 and writes
# the day it played so far there; what each screen shows at a pause is
# compared with it, and a figure that disagrees fails the run naming the
# screen and the figure. In the day's order:
# - 09:30: the login's quote main screen 144, its listed grid's first and
#   second page (last, change and volume of every row); the most traded
#   stock's tick screen 145 typed by code (ticks, last, volume), its day
#   chart 172 (today's bar: close, volume) and five-minute chart 173 (today's
#   bars, the last close); the sector board 157 (the first sector's volume
#   is its stocks', each as played on 144); 142, 148, 149 and 150 (the
#   weighted index's ticks, the market's order minutes); an alarm set in the
#   G dialog's alarm-stock grid, 成交價高於 the stock's last, switched on
#   and alerting once;
#   a condition written in 321's editor (收 > 5 均價) and searched there,
#   and the screening robot's run of it (326), each counting the stocks
#   that mkhistory's closes and the server's 09:30 make true; the same
#   condition converted and searched in 322 over the history;
# - 10:00, the end of the first market hour: the resident size; news 163 of
#   the grid's first stock (the items its store holds and today's); a
#   stock's statistics page 281 (margin balance, depository holdings,
#   foreign-held lots of the newest stored day), its fundamentals home page
#   283 (the capital of its issued lots) and its broker branches 212 (the
#   shares the stores hold over the day shown); a trade-report query on 371
#   with the account typed in (the rows and the amounts the back office
#   stored);
# - 13:31, past the close: the resident size again, at most 5% above
#   10:00's (said, not compared, under the thread sanitizer); a settings
#   change on 121 (分線儲存天數) that a restart shows;
# - after the day: 每日電傳 of 115 with its kinds, each dated kind converted
#   to today, and the stock's day chart ending on today's bar from it at
#   the close and volume played;
# - at the end: every listed and OTC trade played is in the tick files,
#   stock by stock; the alarm fired (popups and log rows) at least once and
#   at most once more each time the trades made it true again; every
#   headline pushed and trade report sent is stored; no user file was set
#   aside.
# Each screen's figures go to the log.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
tickdump=$4
work=$(mktemp -d)
# On the error output: a check whose figures the caller reads from its
# output fails in the run's own shell, its message not taken for figures.
fail() {
  echo "trader day: $1" >&2
  log
  [ -e "$work/log" ] && grep -av "CFileManager\|試撮合\|NewsMarquee" "$work/log" | tail -n 40 >&2
  # The whole trace beside the frames kept, for a look at what led there.
  [ -z "${TQ_SNAPSHOT_DIR:-}" ] || cp "$work/log" "$TQ_SNAPSHOT_DIR/trader_day.log" 2>/dev/null || true
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
. "$(dirname "$0")/window_lib.sh"
needs import iconv sqlite3
say() { echo "trader day: $*"; }

# The history of the whole market, the one every run over the full universe
# shares (written and packed once): 150 days and two of minutes hold every
# figure the day compares, where the run command's years of history took a
# minute of CPU to write and pack and seconds to unpack for each run.
history_root --universe full --days 150 --minute-days 2
# The trader writes their own screening condition: mkhistory's sample
# conditions are not theirs.
rm -f "$data/SYSTEM/CONDITIO.TXT" "$data/SYSTEM/condit.map"
# The trade reports of the demo account come to the program's own receiver.
TWQUOTE_DEAL_PORT=$(free_port) || fail "no UDP port was free for the trade reports"
export TWQUOTE_DEAL_PORT
start_server "$server" --scenario full-day --universe full --rate 0.1 --speed 100 --start 08:50 \
  --pause-at 09:30,10:00,13:31 --hold-after-day --day-summary "$work/day.sum" \
  --trade-reports 1234 --trade-report-port "$TWQUOTE_DEAL_PORT" || fail "the test server did not start"
# The installation's LAN transport is UDP, as the back office sends: the
# settings screen saves its row (an absent key it shows as IPX).
program_data USED_DEAL=Y IPX_DEAL=Y AUTO_READ_DEAL=Y INQUIRE_DEAL=Y NONPASSWORD=Y "USEIPX(Y/N)=N" "USEUDP(Y/N)=Y"
export TWQUOTE_CELL_DUMP=$work/cells

# The stocks by name (the grids show names): market, code, name.
"$server" --universe full --list-stocks | iconv -f CP950 -t UTF-8 | awk '{ print $1, $2, $5 }' >"$work/stocks"
. "$(dirname "$0")/trader_lib.sh"

# Login: the first start takes the name tables and restarts its cycle on
# them, then opens the quote main screen on the listed stocks.
start window
wait_for 300 traced "[iQuoteMain] IN" || fail "the window did not show the quote main screen"
wait_for 30 window_found || fail "no program window on $DISPLAY"
wait_for 300 paused 0930 || fail "the server did not reach 09:30"
# The program has decoded everything the server sent before its pause.
wait_for 120 kernels_drained || fail "the program did not decode the morning's packets"
say "09:30: $(grep -F -- "-> paused at 09:30" "$work/server.log" | sed 's/^.*(//; s/)$//') played"

# The quote main screen, page one and page two.
wait_for 60 dump_settled 0 || fail "the quote main screen's grid did not settle"
quote_rows_agree "the quote main screen (page 1)" 0930 0 >"$work/agreed"
read -r n _ <"$work/agreed"
first_row=$(dump_utf8 0; sed -n 2p "$work/cells.txt" | cut -f1)
shot quote_page1
keys Next
page2() { dump_utf8 0; [ "$(sed -n 2p "$work/cells.txt" | cut -f1)" != "$first_row" ]; }
wait_for 30 page2 || fail "PgDn did not page the quote main screen"
wait_for 60 dump_settled 0 || fail "the quote main screen's second page did not settle"
quote_rows_agree "the quote main screen (page 2)" 0930 0 >"$work/agreed"
read -r n2 _ <"$work/agreed"
shot quote_page2
say "144: the last, change and volume of $n rows on page 1 and $n2 on page 2 agree with the server's 09:30"
keys Prior

# A stock's tick screen, typed by code: the most traded listed stock, its
# ticks, last and volume as the server played them.
code=$(awk '$1 == "STK" && NF > best { best = NF; c = $2 } END { print c }' "$work/day.sum.0930")
s=$(stock_at 0930 "$code")
n=$(count "[RT_Tick] IN")
typed "$code"
keys Return
wait_for 60 more_than "[RT_Tick] IN" "$n" || fail "$code typed on the quote main screen did not open its tick screen"
settle 2
shot tick_screen
# Its day chart (F8) and five-minute chart (F9), each left with ESC.
screen_in "[Tek] 日線 IN $code" F8
settle 2
shot day_chart
leave "[Tek] 日線 $code K線數["
line=$(last_line "[Tek] 日線 $code K線數[")
[ "$(between "$line" 今日K線)" = 1 ] || fail "the day chart of $code has no bar of today: $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$(field "$s" 7)" ] ||
  fail "the day chart of $code closes today's bar at $(between "$line" 最後收盤), the server's last is $(field "$s" 7) (hundredths)"
[ "$(between "$line" 最後量)" = "$(field "$s" 8)" ] ||
  fail "the day chart of $code holds $(between "$line" 最後量) lots today, the server played $(field "$s" 8)"
say "172: $code's bar of today closes at $(between "$line" 最後收盤) with $(between "$line" 最後量) lots, as played"
screen_in "[Tek] 分線 IN $code" F9
settle 2
shot minute_chart
leave "[Tek] 分線 $code K線數["
line=$(last_line "[Tek] 分線 $code K線數[")
# Five-minute bars from 09:05 to the one of the stock's last trade (a trade
# at 09:30:00 begins the 09:35 bar): six or seven when the server kept its
# clock, fewer when it fell behind and the stock traded no more after.
bars=$(between "$line" 今日K線)
at=$(awk -v c="$code" '$1 == "TIME" && $3 == c { print $4; exit }' "$work/day.sum.0930")
[ -n "$at" ] || fail "the server wrote no time of $code's last trade by 09:30"
want=$((at / 300 + 1 - 32400 / 300))
[ "$bars" = "$want" ] ||
  fail "the five-minute chart of $code shows $bars bars of today by 09:30, its last trade at $((at / 3600)):$((at / 60 % 60)):$((at % 60)) makes $want: $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$(field "$s" 7)" ] ||
  fail "the five-minute chart of $code closes its last bar at $(between "$line" 最後收盤), the server's last is $(field "$s" 7) (hundredths)"
say "173: $code's $bars five-minute bars of today, the last closing at $(between "$line" 最後收盤), as played"
leave "[RT_Tick] $code 走勢筆數["
line=$(last_line "[RT_Tick] $code 走勢筆數[")
[ "$(between "$line" 走勢筆數)" = "$(trades "$s")" ] ||
  fail "the tick screen of $code shows $(between "$line" 走勢筆數) ticks, the server played $(trades "$s") trades"
[ "$(between "$line" 最後成交)" = "$(field "$s" 7)" ] ||
  fail "the tick screen of $code shows the last $(between "$line" 最後成交), the server played $(field "$s" 7) (hundredths)"
[ "$(between "$line" 總量)" = "$(field "$s" 8)" ] ||
  fail "the tick screen of $code shows the volume $(between "$line" 總量), the server played $(field "$s" 8) lots"
say "145: $code's $(between "$line" 走勢筆數) ticks, last $(between "$line" 最後成交), volume $(between "$line" 總量), as played"
back_on_quote "the tick screen"

# The sector quotes' board (Q): the first sector's 總量 is the lots its
# stocks traded; ENTER shows them on the quote main screen, each as played.
screen_in "[C_ClassQuoMain]類股[" q
wait_for 60 dump_settled class || fail "the sector board did not settle"
dump_utf8 class
sector=$(sed -n 2p "$work/cells.txt")
sector_name=$(cut -f1 <<<"$sector")
sector_lots=$(cut -f"$(head -n 1 "$work/cells.txt" | tr '\t' '\n' | grep -nx 總量 | cut -d: -f1)" <<<"$sector")
[ -n "$sector_name" ] && [ -n "$sector_lots" ] || fail "the sector board shows no first sector with its 總量: $sector"
shot sector_board
n=$(count "[iQuoteMain] IN")
keys Return
wait_for 60 more_than "[iQuoteMain] IN" "$n" || fail "ENTER on the sector $sector_name did not show its stocks"
wait_for 60 dump_settled 0 || fail "the stocks of $sector_name did not settle"
quote_rows_agree "the stocks of the sector $sector_name" 0930 0 >"$work/agreed"
read -r n lots <"$work/agreed"
[ "$lots" = "$sector_lots" ] || fail "the sector board shows $sector_lots lots of $sector_name, its $n stocks traded $lots"
shot sector_stocks
say "157: $sector_name's $sector_lots lots are its $n stocks', each as played"
# F4: the listed stocks again.
n=$(count "[iQuoteMain] IN")
keys F4
wait_for 60 more_than "[iQuoteMain] IN" "$n" || fail "F4 did not show the listed stocks"

# The market screens: the weighted index's ticks by 09:30 as each counts them.
index=$(index_at 0930 1000)
ticks=$(field "$index" 10)
# 142 asks the server for the ticks its rows lack as it opens, and the
# answers come while it shows: a slow start logs in twice, the day playing
# from the first login, and the ticks under way when the first link closed
# come only so. It is entered again until the rows it counts as it is left
# are the server's, within a (scaled) minute.
stats_at_leaving() {
  screen_in "[大盤走勢] 有資料" F2
  leave "[大盤走勢] OUT"
  line=$(last_line "[大盤走勢] OUT")
  [ "$(between "$line" 統計)" = "$ticks" ] && return 0
  back_on_quote 142
  return 1
}
until_deadline=$((SECONDS + 60 * wait_factor))
until stats_at_leaving; do
  [ "$SECONDS" -lt "$until_deadline" ] ||
    fail "142 counts $(between "$line" 統計) statistics rows of the weighted index, the server played $ticks"
  settle 1
done
say "142: $(between "$line" 統計) statistics rows, $(between "$line" 加權) minutes of the weighted index"
back_on_quote 142
screen_in "[大盤分時明細] 有資料" F6
line=$(last_line "[大盤分時明細] 有資料")
[ "$(between "$line" 筆數)" = "$ticks" ] || fail "148 shows $(between "$line" 筆數) ticks of the weighted index, the server played $ticks"
say "148: $(between "$line" 筆數) ticks of the weighted index"
screen_in "[大盤委託統計] IN" F6
leave "[大盤委託統計] OUT"
line=$(last_line "[大盤委託統計] OUT")
# One row a minute, as 142 shows the weighted index's minutes (whose ticks
# are the server's, above), and as many as the minute slots the server played
# the index series of: the last slot's row may come only with the next
# minute, and a server behind its clock or whose index priced before 09:01
# plays 29 or 31 by 09:30, so within one of the server's last slot.
minutes=$(awk '$1 == "MINUTES" { print $2 }' "$work/day.sum.0930")
index_minutes=$(between "$(last_line "[大盤走勢] OUT")" 加權)
order_minutes=$(between "$line" 大盤)
[ "${minutes:-0}" -gt 0 ] || fail "the server's day at 09:30 names no minute of the index series"
[ "$order_minutes" = "$index_minutes" ] ||
  fail "149 shows $order_minutes minutes of the market's orders by 09:30, 142 $index_minutes of the weighted index"
[ "$order_minutes" -ge $((minutes - 1)) ] && [ "$order_minutes" -le $((minutes + 1)) ] ||
  fail "149 shows $order_minutes minutes of the market's orders by 09:30, the server played $minutes"
back_on_quote 149
say "149: $(between "$line" 大盤) minutes of the market's orders, $(between "$line" 基金) of the funds'"
screen_in "[潮汐分析圖] 有資料" F7
leave "[潮汐分析圖] OUT"
line=$(last_line "[潮汐分析圖] OUT")
# The ticks and the unfinished bar's point once more.
[ "$(between "$line" 筆數)" = "$((ticks + 1))" ] || fail "150 draws $(between "$line" 筆數) points of the weighted index, the server played $ticks ticks (and one point more is the bar under way)"
say "150: $ticks ticks of the weighted index in $(between "$line" 棒數) bars"
back_on_quote 150

# An alarm from the G dialog: its alarm-stock grid (TAB), the stock of the
# tick screen typed in, 成交價高於 its last price (true at once), the grid's
# alarms switched on (G), alerting while it holds. How often the day's
# trades hold it is read from the server's day at the end.
alarm_price=$(field "$s" 7)
threshold=$(awk -v h="$alarm_price" 'BEGIN { printf "%.2f", h / 100 }')
alarm_trades=$(trades "$s")
# G opens the alarm setup the user had last: the manager (TAB there opens
# the grid) or the grid itself.
manager=$(count "[Alarm] 即 時 警 示 群組[") grid=$(count "[Alarm] 警  示  股  設  定 ")
keys g
either() { more_than "[Alarm] 即 時 警 示 群組[" "$manager" || more_than "[Alarm] 警  示  股  設  定 " "$grid"; }
wait_for 60 either || fail "G did not open the alarm setup"
if ! more_than "[Alarm] 警  示  股  設  定 " "$grid"; then
  keys Tab
  wait_for 60 more_than "[Alarm] 警  示  股  設  定 " "$grid" || fail "TAB in the alarm manager did not open the alarm-stock grid"
fi
typed "$code"
keys Return Right Right Right
typed "$threshold"
keys Return
# G switches the grid's alarms on ("G功能開啟"); T, DOWN, RIGHT and ENTER
# set them to alert once (單次警示: again only after the condition failed).
keys g t Down Right Return
shot alarm_grid
keys Escape
wait_for 60 traced "[Alarm] 警示股設定 1 檔存檔" || fail "ESC did not save the alarm-stock grid with $code"
leave_to_quote "the alarm-stock grid"
say "alarm: 成交價高於 $threshold on $code set in the alarm-stock grid at 09:30"

# A condition written in 321's editor (E: 條件1, 日線, then 收 > 5 均價 by the
# editor's keys C, >, 5 and E, and 設定完成), chosen for the search (B) and
# searched (A) over every listed and OTC stock; the result saved as
# potential-stock group 0. The count is worked out from mkhistory's day
# closes and the server's 09:30: today's bar closes at the last trade (a
# stock without a trade today has its history's bars), the mean of the last
# five closes is taken to the hundredth (half up), as prices are, and the
# funds (codes 00...) are no stocks to search.
to_main_menu "for 321"
keys a
wait_for 60 traced "[menu] 主選單 -> 65" || fail "A was not taken by the main menu"
screen_in "[iSmartSelection1] IN" a
keys e Return Return
settle 1
keys c greater 5 e Left Return
written() { grep -qa $'^D 1 C > 5MA\r$' "$data/SYSTEM/CONDITIO.TXT" 2>/dev/null; }
wait_for 60 written || fail "321's editor did not write 收 > 5 均價 as condition 1: $(head -c 200 "$data/SYSTEM/CONDITIO.TXT" 2>/dev/null)"
keys b Return
screen_in "DISP_TOTAL=" a
found=$(last_line "DISP_TOTAL=" | sed 's/.*DISP_TOTAL=\([0-9]*\).*/\1/')
shot smart_selection
"$mkhistory" --data "$data" --universe full --print-closes --bars 5 >"$work/closes" || fail "mkhistory did not print the day closes"
expected=$(awk -v sum="$work/day.sum.0930" '
  BEGIN { while ((getline l < sum) > 0) { split(l, a, " "); if (a[1] == "STK" || a[1] == "OTC") last[a[2]] = a[7] } }
  NF >= 6 && substr($1, 1, 2) != "00" {
    c = $NF; s = 0
    if (last[$1] > 0) { for (i = 3; i <= NF; ++i) s += $i; s += last[$1]; c = last[$1] }
    else for (i = 2; i <= NF; ++i) s += $i
    if (c > int((2 * s + 5) / 10)) k++
  }
  END { print k + 0 }' "$work/closes")
[ "$found" = "$expected" ] || fail "321 found $found stocks closing above their five-day mean, the history and the server's 09:30 give $expected"
keys Escape y Return
wait_for 60 traced "[智慧選股] 潛力股 FS_STK.DAT ${found}檔" || fail "Y and ENTER did not save the $found stocks as potential group 0"
say "321: 收 > 5 均價 written in the editor: $found stocks found, as the history and the server's 09:30 give; saved as group 0"

# The second generation (Z on 321): T converts the first generation's
# formulas and conditions into formula groups; B, the condition row's
# selector and ENTER choose the converted condition and take its
# parameters; A searches every listed and OTC stock, ESC, Y, DOWN and ENTER
# save the result as potential group 1, ESC twice go back to 321. Its
# real-time switch is off, so it reads the history alone: the last close
# above the mean of the last five. Its mean is worked in binary floating
# point from the prices, so a close equal to the mean to the cent may come
# out above it or not: those stocks (few) may count either way.
screen_in "[智慧選股二代] 舊轉新完成!!" z t
keys b Down Return Return Return Return
wait_for 60 traced "[智慧選股二代] chose [_KIVCon1." || fail "322's selector did not choose the converted condition of _KIVCon1"
screen_in ", fs2_flag=1" a
found2=$(last_line ", fs2_flag=1" | sed 's/.*DISP_TOTAL=\([0-9]*\).*/\1/')
shot smart_selection2
read -r above equal < <(awk 'NF >= 6 && substr($1, 1, 2) != "00" {
    s = 0; for (i = 2; i <= NF; ++i) s += $i
    if ($NF * (NF - 1) > s) k++; else if ($NF * (NF - 1) == s) e++ }
  END { print k + 0, e + 0 }' "$work/closes")
[ "$found2" -ge "$above" ] && [ "$found2" -le $((above + equal)) ] ||
  fail "322 found $found2 stocks whose last close is above their five-day mean, the history gives $above (and $equal more at the mean to the cent)"
keys Escape y Down Return
wait_for 60 traced "[智慧選股] 潛力股 FS_STK01.dat ${found2}檔" || fail "ESC, Y, DOWN and ENTER did not save 322's $found2 stocks as potential group 1"
keys Escape Escape
wait_for 60 traced "[智慧選股二代] 322 leaves for 321" || fail "ESC did not leave 322 for 321"
say "322: the converted condition searched over the history: $found2 stocks, as the history gives ($above above the mean, $equal at it to the cent); saved as group 1"

# The screening robot (I on 321): item 1 a smart item of condition 1 into
# potential group 4, timed now, run alone (Ctrl+S) to its end.
screen_in "[iRobotSettings] IN" i
at=$(date +%H%M)
keys Right Return 1 Return Right Right Return 4 Return Right Right Return "${at:0:1}" "${at:1:1}" "${at:2:1}" "${at:3:1}" Return ctrl+s Return
wait_for 300 traced "[ROBOT] 完成選股 項目[1] 選股數[" || fail "the robot did not run item 1 to its end"
robot=$(last_line "[ROBOT] 完成選股 項目[1] 選股數[" | sed 's/.*選股數\[\([0-9]*\)\].*/\1/')
shot robot
[ "$robot" = "$expected" ] || fail "the robot's item 1 found $robot stocks, the history and the server's 09:30 give $expected"
say "326: the robot's item 1 ran to its end: $robot stocks"
keys Escape Return
wait_for 60 traced "[menu] 主選單 ->" || true
n=$(count "[iQuoteMain] IN")
keys F3
wait_for 60 more_than "[iQuoteMain] IN" "$n" || fail "F3 did not give the quote main screen back after the robot"

# 10:00, the end of the first market hour: the resident size.
resume
wait_for 300 paused 1000 || fail "the server did not reach 10:00"
wait_for 120 kernels_drained || fail "the program did not decode the packets to 10:00"
rss_hour=$(resident)
say "10:00: $(grep -F -- "-> paused at 10:00" "$work/server.log" | sed 's/^.*(//; s/)$//') played; resident ${rss_hour} kB ($(rss_parts))"

# News 163 (Alt+F11) of the first stock on the listed grid: the history
# news items its store holds.
wait_for 60 dump_settled 0 || fail "the listed grid did not settle"
dump_utf8 0
news_code=$(code_of "$(sed -n 2p "$work/cells.txt" | cut -f1)")
screen_in "[C_HisNewsViewer] [$news_code] " alt+F11
line=$(last_line "[C_HisNewsViewer] [$news_code] ")
store="$data/HIS/NEWS/${news_code:0:1}/${news_code:1:1}/$news_code"
[ -s "$store" ] || fail "mkhistory stored no history news of $news_code ($store)"
items=$(sqlite3 "file:$store?mode=ro" 'SELECT count(*) FROM news')
shown=$(sed -n 's/.*共\[\([0-9]*\)\]則.*/\1/p' <<<"$line")
live=$(between "$line" 即時)
shot history_news
# The store's items and the day's real-time headlines about the stock.
[ "$shown" = "$((items + live))" ] || fail "163 shows $shown news items of $news_code, its store holds $items and $live came today: $line"
say "163: $shown news items of $news_code: $items stored, $live of today"
leave_to_quote "163"

# The statistics, fundamentals and broker screens of the same stock.
# 281 (Ctrl+F11): its margin balance, depository holdings and foreign-held
# lots of the newest day, as the model mkhistory wrote them from holds them.
"$mkhistory" --data "$data" --universe full --print "$news_code" >"$work/print" || fail "mkhistory did not print $news_code"
chips=$(awk -F '\t' '$1 == "chips" { print $3, $4, $5 }' "$work/print")
[ -n "$chips" ] || fail "mkhistory printed no chips of $news_code: $(head -c 300 "$work/print")"
read -r margin holdings held <<<"$chips"
screen_in "[綜合顯示] $news_code " ctrl+F11
settle 2
shot stock_info
line=$(last_line "[綜合顯示] $news_code ")
[ "$(between "$line" 資餘)" = "$margin" ] || fail "281 shows $news_code's margin balance $(between "$line" 資餘), the history holds $margin lots: $line"
[ "$(between "$line" 庫存)" = "$holdings" ] || fail "281 shows $news_code's depository holdings $(between "$line" 庫存), the history holds $holdings: $line"
[ "$(between "$line" 外資持有)" = "$held" ] || fail "281 shows $news_code's foreign-held lots $(between "$line" 外資持有), the history holds $held: $line"
say "281: $news_code's margin balance $margin, depository holdings $holdings, foreign-held $held lots, as stored"
leave_to_quote "281"
# 283 (F11): the home page's overview, its capital in hundred millions:
# the company's issued lots of NT$10,000.
lots=$("$server" --universe full --list-stocks | awk -v c="$news_code" '$2 == c { n = $NF } END { print n }')
capital=$(awk -v l="$lots" 'BEGIN { printf "%.2f", l / 10000 }')
screen_in "[C_BAS_HOMEPAGE] $news_code 總覽 " F11
settle 2
shot fundamentals_home
line=$(last_line "[C_BAS_HOMEPAGE] $news_code 總覽 ")
[ "$(between "$line" 股本)" = "$capital" ] || fail "283 shows $news_code's capital $(between "$line" 股本) (億), the company issued $lots lots: $line"
say "283: $news_code's capital $capital 億 ($lots lots), EPS $(between "$line" 每股純益)"
leave_to_quote "283"
# 212 (ESC, B, A, A; ENTER twice: the newest stored day, on the shuttle's
# stock; then ? and the code typed in the stock window): the branches' and
# the dealers' shares bought and sold, as TOP.DB and MII.DB hold them.
to_main_menu "for 212"
screen_in "[個股券商進出] " b a a Return Return
n=$(count "[個股券商進出] $news_code ")
typed "?"
typed "$news_code"
keys Return
wait_for 60 more_than "[個股券商進出] $news_code " "$n" || fail "? and $news_code typed on 212 computed nothing for $news_code"
settle 2
shot broker_one_stock
line=$(last_line "[個股券商進出] $news_code ")
range=$(sed -n "s/.*\[個股券商進出\] $news_code \([^ ]*\) .*/\1/p" <<<"$line")
from=${range%~*} to=${range#*~}
top=$(sqlite3 "file:$data/HIS/Broker/TOP.DB?mode=ro" "SELECT printf('%.0f %.0f', total(BuyStock), total(SellStock)) FROM Top WHERE StockId='$news_code' AND Date BETWEEN '$from' AND '$to'")
dealer=$(sqlite3 "file:$data/HIS/MII/MII.DB?mode=ro" "SELECT printf('%.0f/%.0f', total(BuyDEALER), total(SellDEALER)) FROM MII WHERE StockId='$news_code' AND Date BETWEEN '$from' AND '$to'")
[ "$(between "$line" 買股) $(between "$line" 賣股)" = "$top" ] || fail "212 sums $news_code's branches to $(between "$line" 買股)/$(between "$line" 賣股) shares over $range, TOP.DB holds $top: $line"
[ "$(between "$line" 自營商)" = "$dealer" ] || fail "212 shows $news_code's dealers at $(between "$line" 自營商) shares over $range, MII.DB holds $dealer: $line"
say "212: $news_code over $range: branches bought $(between "$line" 買股) and sold $(between "$line" 賣股) shares, the dealers $dealer, as stored"
keys Escape
wait_for 60 traced "[menu] 主選單 ->" || true
n=$(count "[iQuoteMain] IN")
keys F3
wait_for 60 more_than "[iQuoteMain] IN" "$n" || fail "F3 did not give the quote main screen back after 212"

# A trade-report query on 371 (T) with the account typed in: the demo
# account's day as the back office stored it (the first three stocks of the
# market: an order of the first filled at two prices, a sale of the second,
# a margin purchase of the third in part cancelled, and a sale of the third
# whose order is not in the file): seven rows, bought and sold amounts.
read -r ref_a ref_b ref_c < <("$server" --universe full --list-stocks | awk 'NR <= 3 { printf "%s ", $3 } END { print "" }')
pa2=$((ref_a + (ref_a >= 5000 ? 50 : 5)))
bought=$(((2 * ref_a * 1000 + pa2 * 1000) / 100))
sold=$(((ref_b * 3000 + ref_c * 2000) / 100))
screen_in "[TdMainScreen] 成交回報查詢系統" t
typed 1234
keys Return
wait_for 60 traced "[TdDeal] 00001234: " || fail "371 showed no deal rows of the account typed (1234)"
line=$(last_line "[TdDeal] 00001234: ")
shot trade_reports
rows=$(sed -n 's/.*00001234: \([0-9]*\) rows.*/\1/p' <<<"$line")
[ "$rows" = 7 ] || fail "371 shows $rows rows of 00001234, the back office stored 7: $line"
# Sales count against the account: the screen shows them below zero.
grep -qF "買進:$bought 賣出:-$sold" <<<"$line" || fail "371's amounts are not the stored deals' (買進:$bought 賣出:-$sold): $line"
say "371: 00001234 typed: $rows rows, 買進 $bought 賣出 $sold, as stored"
leave_to_quote "371"

# The close.
resume
wait_for 600 paused 1331 || fail "the server did not reach 13:31"
wait_for 120 kernels_drained || fail "the program did not decode the packets to 13:31"
rss_close=$(resident)
say "13:31: $(grep -F -- "-> paused at 13:31" "$work/server.log" | sed 's/^.*(//; s/)$//') played; resident ${rss_close} kB ($(rss_parts))"
growth=$(awk -v a="$rss_hour" -v b="$rss_close" 'BEGIN { printf "%.1f MB at 10:00, %.1f MB at 13:31 (%+.1f%%)", a / 1024, b / 1024, 100 * (b - a) / a }')
# Under the thread sanitizer the resident size holds the sanitizer's shadow
# of every byte touched and its history of accesses, which grow with the
# hours played whatever the program keeps: there it is said, not compared
# (the normal and the address-sanitizer builds compare it).
if [ "${TQ_SANITIZER:-}" = thread ]; then
  say "memory: $growth; not compared under the thread sanitizer (its shadow and access history are resident)"
else
  awk -v a="$rss_hour" -v b="$rss_close" 'BEGIN { exit !(b <= a * 1.05) }' ||
    fail "the resident size grew from ${rss_hour} kB at 10:00 to ${rss_close} kB at the close (more than 5%)"
  say "memory: $growth"
fi
# The alarm's popups of the day (its stock trades no more after the close;
# the restart below starts a new trace).
log
grep -F "[Alarm] popup [" "$work/log" | grep -F "($code) " >"$work/popups" || true

# A settings change on 121 that survives a restart: the main menu (ESC), S,
# E, 電傳作業, 分線儲存天數 typed over with 200, saved on 設定完成.
to_main_menu "for 121"
keys s
wait_for 60 traced "[menu] 主選單 -> 83" || fail "S was not taken by the main menu"
keys e
wait_for 60 traced "[menu] 系統服務 -> 69" || fail "E was not taken by the system utilities"
keys Down Return Down Return
typed 200
keys Return
wait_for 60 traced "[SetUpSys] HIS_MINMAX typed [200] shows [200]" || fail "121 did not take 200 for 分線儲存天數"
keys Escape Down Down Down Down Down Down Down Return y
saved() { grep -qa $'^HIS_MINMAX=200\r$' "$data/CONFIG.DAT"; }
wait_for 60 saved || fail "CONFIG.DAT holds $(grep -a HIS_MINMAX "$data/CONFIG.DAT" || echo no HIS_MINMAX) after the save"
utilities=$(count "[menu] 系統服務 ->")
keys q
wait_for 60 more_than "[menu] 系統服務 ->" "$utilities" || fail "Q was not taken by the system utilities"
stop "the settings"
# The restart logs in at the close and shows the setting as saved.
start window
wait_for 300 traced "[iQuoteMain] IN" || fail "the restarted program did not show the quote main screen"
wait_for 30 window_found || fail "no window of the restarted program on $DISPLAY"
to_main_menu "for 121 after the restart"
keys s
wait_for 60 traced "[menu] 主選單 -> 83" || fail "S was not taken by the main menu after the restart"
keys e
wait_for 60 traced "[menu] 系統服務 -> 69" || fail "E was not taken by the system utilities after the restart"
keys Down Return Down Return Return
wait_for 60 traced "[SetUpSys] HIS_MINMAX typed [" || fail "121 did not show 分線儲存天數 after the restart"
line=$(last_line "[SetUpSys] HIS_MINMAX typed [")
shown=$(sed -n 's/.* shows \[\([^]]*\)\].*/\1/p' <<<"$line")
[ "$shown" = 200 ] || fail "121 shows 分線儲存天數 [$shown] after the restart, 200 was saved: $line"
# 設定完成 and Y again (the same values), Q out of the utilities.
keys Escape Down Down Down Down Down Down Down Return y
settle 2
utilities=$(count "[menu] 系統服務 ->")
keys q
wait_for 60 more_than "[menu] 系統服務 ->" "$utilities" || fail "Q was not taken by the system utilities"
say "121: 分線儲存天數 200 saved, and shown so after a restart"
keys F3
resume
wait_for 300 grep -qF -- "-> full day played" "$work/server.log" || fail "the server did not play the whole day"
wait_for 120 kernels_drained || fail "the program did not decode the rest of the day"

# After the close: 每日電傳 of 115 (ESC, H, ENTER) with the kinds it offers
# chosen, converted in the background; every dated kind converts today.
to_main_menu "for 115 after the close"
keys h
wait_for 60 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main menu did not open the download screen"
keys Return
wait_for 600 traced "轉檔正常結束，重畫畫面結束" || fail "the download's conversion did not end on the screen"
shot download
log
kinds=$(grep -oE "\[[^]]*\](\[[^]]*\])*轉檔日期\[[0-9]{8}\]" "$work/log" |
  sed -E 's/^\[([^]]*)\].*\[([0-9]{8})\]$/\1 \2/' | awk '{ last[$1] = $2 } END { for (k in last) print k, last[k] }' | sort)
[ -n "$kinds" ] || fail "the download converted no dated kind"
stale=$(awk -v t="$run_ymd" '$2 != t { printf "%s(%s) ", $1, $2 }' <<<"$kinds")
[ -z "$stale" ] || fail "the download's kinds not converted to today ($run_ymd): $stale"
grep -F "技術分析日期更新" "$work/log" | grep -qF "轉檔日=$run_day" || fail "技術分析's converted day is not today ($run_day)"
codes=$(grep -oE "request code [0-9]+ days $run_day-$run_day: [0-9]+ files" "$work/server.log" | awk '{ n += $6; k++ } END { print k + 0, n + 0 }')
say "115: $(wc -l <<<"$kinds") dated kinds and 技術分析 converted today; the server served $(cut -d' ' -f1 <<<"$codes") requests of today, $(cut -d' ' -f2 <<<"$codes") files"
# A chart showing today's bar from the download: the stock's day chart
# (its code typed on the quote main screen, F8) ends on today's bar of the
# history, at the close and volume the server played (its 13:31).
n=$(count "[iQuoteMain] IN")
keys Escape
wait_for 60 traced "[menu] 主選單 ->" || true
keys F3
wait_for 60 more_than "[iQuoteMain] IN" "$n" || fail "F3 on the main menu did not open the quote main screen after the download"
s=$(stock_at 1331 "$code")
n=$(count "[RT_Tick] IN")
typed "$code"
keys Return
wait_for 60 more_than "[RT_Tick] IN" "$n" || fail "$code typed after the download did not open its tick screen"
screen_in "[Tek] 日線 IN $code" F8
settle 2
shot day_chart_downloaded
leave "[Tek] 日線 $code K線數["
line=$(last_line "[Tek] 日線 $code K線數[")
roc="$((${run_ymd:0:4} - 1911))-${run_ymd:4:4}"
[ "$(between "$line" 最後日期)" = "$roc" ] && [ "$(between "$line" 今日K線)" = 0 ] ||
  fail "the day chart of $code after the download does not end on today's bar of the history ($roc): $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$(field "$s" 7)" ] && [ "$(between "$line" 最後量)" = "$(field "$s" 8)" ] ||
  fail "the day chart of $code shows today's downloaded bar at $(between "$line" 最後收盤) x $(between "$line" 最後量), the server closed it at $(field "$s" 7) hundredths x $(field "$s" 8) lots"
say "172: $code's bar of today from the download: $(between "$line" 最後收盤) x $(between "$line" 最後量) lots, as played"
# The server writes the whole day as it ends.
stop_server
[ -s "$work/day.sum" ] || fail "the test server wrote no day summary"

# Every trade played is in the tick files, stock by stock, none twice.
for market in STK OTC; do
  while IFS= read -r -d '' f; do "$tickdump" "$f"; done < <(find "$data" -ipath "*/tick/*" -type f -iname "$market" -print0) |
    awk -v m="$market" -v sum="$work/day.sum" '
      /^  key / { for (i = 1; i <= NF; ++i) if ($i == "count") { split($(i + 1), a, "/"); c = a[1] } next }
      /^    \(/ { gsub(/[()]/, ""); stored[$NF] += c; c = 0 }
      END {
        while ((getline l < sum) > 0) { k = split(l, a, " "); if (a[1] == m) { played[a[2]] = k - 8; all += k - 8 } }
        for (s in played) { n = stored[s] + 0; kept += n; if (n != played[s]) { bad++; if (bad <= 5) list = list " " s "(" n "/" played[s] ")" } }
        for (s in stored) if (!(s in played)) { bad++; list = list " " s "(" stored[s] "/none)" }
        printf "%s %d %d %d%s\n", m, all, kept, bad, list }' >>"$work/ticks"
done
while read -r market all kept bad list; do
  [ "$bad" = 0 ] || fail "the tick files of $market do not hold what the server played for $bad stocks (stored/played):$list"
  say "ticks: $market: $all trades played, $kept ticks stored"
done <"$work/ticks"
# The alarm: true when it was set, it fired, popup and log row, at least
# once and at most once more for each later trade that made it true again
# after one below it.
s=$(stock_at "" "$code")
turns=$(awk -v k="$alarm_trades" -v p="$alarm_price" '{ on = 1; n = 0; for (i = 9 + k; i <= NF; ++i) { now = $i >= p; if (now && !on) ++n; on = now } print n }' <<<"$s")
popups=$(wc -l <"$work/popups")
am=$(find "$data" -maxdepth 3 -ipath '*/UserAlam/LOG/*.AM' -print -quit)
[ -n "$am" ] || fail "the alarm on $code left no day's message log"
rows=$(sqlite3 "file:$am?mode=ro" "SELECT count(*) FROM Message WHERE StockId='$code'")
[ "$popups" -ge 1 ] && [ "$popups" -le $((turns + 1)) ] ||
  fail "the alarm on $code (成交價高於 $threshold) raised $popups popups; true when set, the trades made it true again $turns times"
# Each popup names the condition with its price.
named=$(sed -n 's/.*成交價高於(\([0-9.]*\)).*/\1/p' "$work/popups" | awk -v t="$threshold" '$1 + 0 == t + 0 { n++ } END { print n + 0 }')
[ "$named" = "$popups" ] ||
  fail "a popup does not name 成交價高於($threshold): $(head -n 2 "$work/popups")"
# A popup shows the hits that came while the one before it was up: each
# hit is a row.
[ "$rows" -ge "$popups" ] && [ "$rows" -le $((turns + 1)) ] ||
  fail "the day's message log holds $rows rows of $code: $popups popups were raised, the trades made it true again $turns times"
say "alarm: 成交價高於 $threshold on $code alerting once: $popups popups, $rows rows in $(basename "$am") (true when set, made true again $turns times)"

# Every headline the server pushed and every trade report it sent is stored.
served=$(grep -c -- "-> news headline" "$work/server.log" || true)
stored=0
while IFS= read -r -d '' f; do
  stored=$((stored + $(sqlite3 "file:$f?mode=ro" 'SELECT count(*) FROM RtNews')))
done < <(find "$data" -maxdepth 2 -ipath '*/NEWS/*.N' -print0)
[ "$served" -gt 0 ] || fail "the server pushed no headline over the day"
[ "$stored" = "$served" ] || fail "the news store holds $stored headlines, the server pushed $served"
say "news: $served headlines pushed, $stored stored"
deals=$(grep -oE -- "\(deal [0-9]+\)" "$work/server.log" | tail -n 1 | tr -dc 0-9)
logged=0
while IFS= read -r -d '' f; do logged=$((logged + $(stat -c %s "$f") / 132)); done < <(find "$data" -maxdepth 2 -ipath '*/TDLOG/*.LOG' -print0)
[ "${deals:-0}" -gt 0 ] || fail "the server sent no trade report over the day"
[ "$logged" = "$deals" ] || fail "the day's trade-report log holds $logged records, the server sent $deals deals"
say "trade reports: $deals sent, $logged in the day log"

# No user file was set aside as damaged.
bad=$(find "$data" -name '*.bad' -print -quit)
[ -z "$bad" ] || fail "user files were set aside: $bad"
say "the day: every screen showed what the server played"
