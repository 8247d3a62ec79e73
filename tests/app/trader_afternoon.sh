#!/usr/bin/env bash
# A trader's afternoon in a real window: the program on the window backend on
# a private X server, every key typed by xdotool as a keyboard gives it,
# against the test quote server's full universe started at 13:10 at twenty
# times the pace. The server plays the morning in memory as it starts, so
# the login's snapshot holds the whole day from 09:00; the run then goes
# through the close, the after-hours session (14:00-14:30, fixed-price
# trades at the close) and the automatic download the user set for after
# it. In the day's order:
# - 13:31, past the close: the quote main screen 144 shows the day's close
#   and volume of every row of its first page as the server played them
#   since 09:00 (its summary at the end: nothing of a stock's close or
#   volume moves after 13:30); the resident size;
# - 14:31, after hours: the fixed-price lots of those rows in 144's 今定盤
#   column (put in by the column dialog, '-'), as the server played them;
# - the automatic download (AUTOTELE.TIM's first time, past 14:31): every
#   dated kind converted to today, and the most traded stock's day chart
#   ending on today's bar from it at the close and volume played;
# - all along: the session never broke and logged in again, no status box
#   ("連線中...", "登錄中...") stayed on the screen after its login (the
#   drawn-text check's "left": one standing a minute after it was drawn), and the
#   resident size at 14:31 within 5% of 13:31's, after the download (which
#   brings the day's stores) within a quarter.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "trader afternoon: $1" >&2
  log
  [ -e "$work/log" ] && grep -av "CFileManager\|試撮合\|NewsMarquee" "$work/log" | tail -n 40 >&2
  [ -z "${TQ_SNAPSHOT_DIR:-}" ] || cp "$work/log" "$TQ_SNAPSHOT_DIR/trader_afternoon.log" 2>/dev/null || true
  # Said again below the log's tail: a runner that keeps only the ends of
  # a long output keeps the reason.
  echo "trader afternoon: $1" >&2
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
. "$(dirname "$0")/window_lib.sh"
needs import iconv
say() { echo "trader afternoon: $*"; }

history_root --universe full --days 150 --minute-days 2
# The speed of the server's clock: simulated seconds a second. What the run
# compares is the day the server played (its summary), whatever the pace; the
# start leaves the login a minute of the live market before the close, as at
# ten times the pace from 13:20, and the hour from 13:31 to the after-hours
# session's end, in which the run only waits for the clock, takes half as long.
speed=20
begin=$((13 * 3600 + 10 * 60))
start_server "$server" --scenario full-day --universe full --rate 0.1 --speed "$speed" --start 13:10 \
  --day-end 14:31 --hold-after-day --day-summary "$work/day.sum" || fail "the test server did not start"
started=$(date +%s)
# The automatic download: its first time the next whole minute at least a
# minute after the server's 14:31 (in the program's own clock, which is the
# machine's); the other three never.
at=$((started + (14 * 3600 + 31 * 60 - begin) / speed + 60))
at=$(((at + 59) / 60 * 60))
download_at=$(date -d "@$at" +%H:%M)
program_data AUTOTELE=Y
mkdir -p "$data/SYSTEM"
printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$download_at" "--:--" "--:--" "--:--" >"$data/SYSTEM/AUTOTELE.TIM"
export TWQUOTE_CELL_DUMP=$work/cells
# The drawn-text check tells a status message (a connection or login box)
# that stands a minute after it was drawn: its box was never taken away.
export TWQUOTE_INK_CHECK=1
"$server" --universe full --list-stocks | iconv -f CP950 -t UTF-8 | awk '{ print $1, $2, $5 }' >"$work/stocks"
. "$(dirname "$0")/trader_lib.sh"

# sim HHMM: the server's clock is past HH:MM.
sim_past() { [ "$(date +%s)" -ge $((started + (${1:0:2} * 3600 + ${1:2:2} * 60 - begin) / speed)) ]; }
# The logins of the day: a broken link shows as another real-time state.
logins() { count "=>[AP_STATUS_REAL_TIME]"; }

start window
wait_for 300 traced "[iQuoteMain] IN" || fail "the window did not show the quote main screen"
wait_for 30 window_found || fail "no program window on $DISPLAY"
wait_for 120 kernels_drained || fail "the program did not decode the login's snapshot"
logins_at_start=$(logins)
say "logged in at $(grep -F -- "clock from" "$work/server.log" | head -n 1); the download set for $download_at"

# 13:31: the quote main screen's first page, every row's close and volume.
wait_for $(((13 * 3600 + 31 * 60 - begin) / speed + 120)) sim_past 1331 || fail "the clock did not reach 13:31"
wait_for 120 kernels_drained || fail "the program did not decode the packets to 13:31"
wait_for 60 dump_settled 0 || fail "the quote main screen's grid did not settle after the close"
cp "$work/cells.0" "$work/cells.1331"
shot quote_close
rss_close=$(resident)
say "13:31: resident ${rss_close} kB ($(rss_parts))"

# The 今定盤 column: '-' opens the column dialog on the block; the offered
# column is picked by its name and put in (INS), ENTER keeps the layout.
keys minus Down Down Down Down Down Down Down Down Down Down Down Insert Return
wait_for 60 traced "儲存用戶自設欄位" || fail "the column dialog did not keep the layout"
has_fixed_column() { dump_utf8 0; head -n 1 "$work/cells.txt" | tr '\t' '\n' | grep -qx 今定盤; }
wait_for 30 has_fixed_column || fail "the quote main screen shows no 今定盤 column after the dialog: $(head -n 1 "$work/cells.txt")"
say "144: the column dialog put in 今定盤"

# 14:31: the after-hours session is over; every row's 今定盤 is the lots the
# server played after hours, the rows it played none for blank or 0.
wait_for $((4200 / speed + 120)) sim_past 1431 || fail "the clock did not reach 14:31"
wait_for 120 grep -qF -- "-> full day played" "$work/server.log" || fail "the server did not end its day at 14:31"
wait_for 120 kernels_drained || fail "the program did not decode the after-hours session"
wait_for 60 dump_settled 0 || fail "the quote main screen's grid did not settle after hours"
cp "$work/cells.0" "$work/cells.1431"
shot quote_after_hours
[ "$(logins)" = "$logins_at_start" ] || fail "the session logged in again between the login and 14:31 ($(logins) real-time states, $logins_at_start at the login)"
rss_after=$(resident)
say "14:31: resident ${rss_after} kB ($(rss_parts))"

# The automatic download at its time: the program goes to its first screen,
# downloads and converts; every dated kind converts today.
wait_for $((at - $(date +%s) + 300)) traced "☆★自動電傳★☆" || fail "the automatic download did not start at $download_at"
wait_for 900 traced "轉檔正常結束，重畫畫面結束" || fail "the automatic download's conversion did not end"
shot download
log
run_ymd=$(date +%Y%m%d)
kinds=$(grep -oE "\[[^]]*\](\[[^]]*\])*轉檔日期\[[0-9]{8}\]" "$work/log" |
  sed -E 's/^\[([^]]*)\].*\[([0-9]{8})\]$/\1 \2/' | awk '{ last[$1] = $2 } END { for (k in last) print k, last[k] }' | sort)
[ -n "$kinds" ] || fail "the download converted no dated kind"
stale=$(awk -v t="$run_ymd" '$2 != t { printf "%s(%s) ", $1, $2 }' <<<"$kinds")
[ -z "$stale" ] || fail "the download's kinds not converted to today ($run_ymd): $stale"
say "the automatic download at $download_at: $(wc -l <<<"$kinds") dated kinds converted today"

# The most traded listed stock's day chart ends on today's bar of the
# history (typed on the quote main screen, F8).
wait_for 120 kernels_drained || fail "the program did not settle after the download"
quote_shown() { [[ "$(last_screen)" == "[iQuoteMain] IN" ]]; }
quote_shown || { n=$(count "[iQuoteMain] IN"); keys Escape; wait_for 30 traced "[menu] 主選單 ->" || true; keys F3; wait_for 60 more_than "[iQuoteMain] IN" "$n" || fail "F3 did not open the quote main screen after the download"; }
rss_end=$(resident)
say "after the download: resident ${rss_end} kB ($(rss_parts))"
stop_server
[ -s "$work/day.sum" ] || fail "the test server wrote no day summary"
code=$(awk '$1 == "STK" && NF > best { best = NF; c = $2 } END { print c }' "$work/day.sum")
s=$(stock_at "" "$code")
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

# The figures against the whole day the server played.
rows_agree "the quote main screen at 13:31" "" 1331 >"$work/agreed" || fail "$(cat "$work/disagree")"
read -r n lots <"$work/agreed"
# The rows' volume is the whole day's: the first trades of the stocks shown
# came in the morning the server played before it served.
first=$(dump_utf8 1331; tail -n +2 "$work/cells.txt" | cut -f1 | while IFS= read -r name; do
  c=$(code_of "$name")
  awk -v c="$c" '$1 == "TIME" && $3 == c { print $5; exit }' "$work/day.sum"
done | sort -n | head -n 1)
[ -n "$first" ] && [ "$first" -lt $((9 * 3600 + 30 * 60)) ] ||
  fail "the rows shown at 13:31 hold no trade of the morning (the earliest at ${first:-none} s): the server did not serve the day from 09:00"
say "144 at 13:31: the close, change and volume of $n rows ($lots lots) are the server's day from 09:00 (the first trade at $((first / 3600)):$(printf %02d $((first / 60 % 60))))"
fixed_agree() {
  local titles c_fixed line name code want shown k=0 m=0
  dump_utf8 1431
  titles=$(head -n 1 "$work/cells.txt")
  c_fixed=$(tr '\t' '\n' <<<"$titles" | grep -nx 今定盤 | cut -d: -f1)
  [ -n "$c_fixed" ] || fail "the quote main screen at 14:31 has no 今定盤 column: $titles"
  while IFS= read -r line; do
    name=$(cut -f1 <<<"$line")
    [ -n "$name" ] || continue
    code=$(code_of "$name")
    want=$(awk -v c="$code" '$1 == "FIXED" && $3 == c { print $4; exit }' "$work/day.sum")
    shown=$(cut -f"$c_fixed" <<<"$line")
    [ "${shown:-0}" = "${want:-0}" ] || fail "144 at 14:31 shows $code $name's 今定盤 ${shown:-blank}, the server played ${want:-none} lots after hours"
    k=$((k + 1))
    [ -z "$want" ] || m=$((m + 1))
  done < <(tail -n +2 "$work/cells.txt")
  [ "$k" -gt 0 ] && [ "$m" -gt 0 ] || fail "144 at 14:31 compared $k rows, $m of them traded after hours"
  echo "$k $m"
}
read -r k m < <(fixed_agree)
say "144 at 14:31: 今定盤 of $k rows as played after hours ($m traded there)"
growth=$(awk -v a="$rss_close" -v b="$rss_end" 'BEGIN { printf "%.1f MB at 13:31, %.1f MB at the end (%+.1f%%)", a / 1024, b / 1024, 100 * (b - a) / a }')
if [ "${TQ_SANITIZER:-}" = thread ]; then
  say "memory: $growth; not compared under the thread sanitizer (its shadow and access history are resident)"
elif [ "${TQ_SANITIZER:-}" = address ]; then
  say "memory: $growth; not compared under the address sanitizer (freed blocks stay resident in its quarantine)"
else
  # Through the close and the after-hours session the program holds what
  # it held at 13:31: a leak shows there. The download then brings the
  # day's own stores, which stay for the next day's use (the chip
  # analysis's holdings of every stock, about 4 MB, the after-hours option
  # records), and what its conversion leaves with the allocator, which is
  # not the same from run to run: the download added 2 to 14 MB in all
  # over the runs measured. The end is held to a quarter above 13:31.
  awk -v a="$rss_close" -v b="$rss_after" 'BEGIN { exit !(b <= a * 1.05) }' ||
    fail "the resident size grew from ${rss_close} kB at 13:31 to ${rss_after} kB at 14:31 (more than 5%)"
  awk -v a="$rss_close" -v b="$rss_end" 'BEGIN { exit !(b <= a * 1.25) }' ||
    fail "the resident size grew from ${rss_close} kB at 13:31 to ${rss_end} kB after the download (more than a quarter)"
  say "memory: $growth; $((rss_after / 1024)) MB at 14:31"
fi
log
! grep -qF "the link is broken" "$work/log" || fail "the session was taken for broken: $(grep -F "the link is broken" "$work/log" | head -n 1)"
left=$(grep -aE '\[ink\] screen [0-9]+ code [0-9]+: left ' "$work/log" | head -n 3 || true)
[ -z "$left" ] || fail "a status box stayed on the screen: $left"
bad=$(find "$data" -name '*.bad' -print -quit)
[ -z "$bad" ] || fail "user files were set aside: $bad"
say "the afternoon: the session held from the login through the download, every figure as played"
