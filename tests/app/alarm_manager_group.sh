#!/usr/bin/env bash
# A user's alarm group made in the alarm manager against the test quote
# server, headless, over a data root mkhistory wrote (its day histories and
# FORMULA\三陽線.FMA). The server plays the morning up to 10:00 and then stops,
# so that every run sees the same market. A first run keeps the quote main
# screen's cells (the listed stocks' trade, change and open). A second: G on
# screen 144 opens the alarm-stock grid, TAB "即 時 警 示", DOWN to "<< 新增群組 >>", ENTER and the name
# Trend3 add the group, RIGHT and ENTER open the condition dialog, whose item
# picker takes 三陽線翻紅 from the last folder (三陽線) and whose commodity list
# gets 所有上市股; Y keeps it, G saves (the progress bar counts every listed
# stock) and tests the condition: the hit list "達到警示條件(n)" holds exactly
# the stocks whose last three day bars and the live bar meet the formula,
# worked out here from mkhistory's bars and the cells. ESC, ESC leave the list
# and the manager. ALARM.SET holds the group; after a restart G, DOWN, DOWN
# (the manager, used last) and G test the group again with the same hits.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
dsdump=$4
work=$(mktemp -d)
fail() {
  echo "alarm manager group: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|警示|keys" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
history_root --days 120
start_server "$server" --scenario tcp-realtime --start 10:00 --speed max --count 5000 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
utf8() { iconv -f CP950 -t UTF-8 -c "$@"; }

# The first run: the listed stocks' cells.
dumped() { [ -e "$work/cells.0" ] && [ "$(utf8 "$work/cells.0" | awk -F'\t' 'NR > 1 && $11 != ""' | wc -l)" -ge 4 ]; }
TWQUOTE_CELL_DUMP="$work/cells" start ""
wait_for 150 dumped || fail "the quote main screen shows no opened listed stocks"
settle 2
utf8 "$work/cells.0" >"$work/cells.txt"
stop "the run that kept the cells"

# The stocks that meet 三陽線翻紅: up bars yesterday and the day before, the
# later closing higher, after a day that did not close up (the history), and
# today's trade above the open and above yesterday's close (the cells). A
# stock whose trade cell shows a state mark instead of a price is left out
# of the comparison.
: >"$work/expected"
: >"$work/unknown"
for code in 1101 2317 2330 2603; do
  "$mkhistory" --data "$data" --universe small --days 120 --print "$code" --bars 3 >"$work/print.txt" 2>&1 || fail "mkhistory --print $code failed"
  name=$(utf8 "$work/print.txt" | awk -F'\t' '$1 == "stock" {print $3}')
  history=$(awk -F'\t' '$1 == "day" { n++; o[n] = $3 + 0; c[n] = $6 + 0 }
    END { print (n == 3 && c[3] > o[3] && c[2] > o[2] && c[3] > c[2] && c[1] <= o[1]) ? 1 : 0 }' "$work/print.txt")
  live=$(awk -F'\t' -v n="$name" '$1 == n {
      t = $4; g = $5; o = $11; gsub(/[^0-9.+-]/, "", t); gsub(/[^0-9.+-]/, "", g); gsub(/[^0-9.]/, "", o)
      print (t == "") ? "?" : (o != "" && t + 0 > o + 0 && g + 0 > 0) ? 1 : 0 }' "$work/cells.txt")
  [ -n "$name" ] && [ -n "$live" ] || fail "no cells or bars of $code"
  if [ "$history" = 1 ] && [ "$live" = "?" ]; then
    echo "$code" >>"$work/unknown"
  elif [ "$history$live" = 11 ]; then
    echo "$code" >>"$work/expected"
  fi
done
hits() {
  utf8 "$work/trace" | sed -n 's/.*\[Alarm\] 達到警示條件 \[\([0-9A-Z]*\) .*/\1/p' | grep -vxF -f "$work/unknown" | sort || true
}

# The second run: the group made, saved and tested.
start "G,TAB,DOWN,DOWN,DOWN,ENTER,TEXT:Trend3,ENTER,RIGHT,ENTER,ENTER,END,ENTER,ENTER,LEFT,ENTER,DOWN,DOWN,DOWN,DOWN,ENTER,Y,G,ESC,ESC"
wait_for 150 traced "[Alarm] 即 時 警 示 群組[" || fail "G and TAB did not open the alarm manager"
wait_for 60 traced "[Alarm] condition dialog: 三陽線翻紅: kept" || fail "the condition dialog did not keep 三陽線翻紅"
wait_for 120 traced "[Alarm] 達到警示條件(" || fail "G in the manager showed no test list"
wait_for 60 opened 2 || fail "the manager did not give the quote main screen back"
stop "the run that made the group"
log
# The first save after the condition was kept (leaving the grid saved before it).
saved=$(sed -n '/condition dialog: 三陽線翻紅: kept/,$p' "$work/log" | grep -F "[Alarm] settings saved [資料重整中...]" | head -n 1)
echo "$saved" | grep -qE ': ok, progress 4/4$' || fail "the save before the test did not count the four listed stocks: $saved"
title=$(grep -F "[Alarm] 達到警示條件(" "$work/log" | head -n 1)
[ "$(hits)" = "$(sort "$work/expected")" ] ||
  fail "the test listed [$(hits | tr '\n' ' ')], the bars and cells give [$(tr '\n' ' ' <"$work/expected")]"
n=$(utf8 "$work/trace" | grep -cF "[Alarm] 達到警示條件 [" || true)
echo "$title" | grep -qF "達到警示條件($n) 列[$n]" || fail "the title does not count the $n rows: $title"
"$dsdump" "$data/UserAlam/ALARM.SET" >"$work/alarm.txt" 2>&1 || fail "ALARM.SET does not read"
grep -A2 -F '<Group Switch="1" Name="Trend3" Type="使用者群組"' "$work/alarm.txt" | grep -F 'StockID="2所有上市股,"' |
  grep -qF 'Text="&quot;三陽線&quot;.&quot;三陽線翻紅&quot;"' || fail "ALARM.SET does not hold Trend3 with 三陽線翻紅 on 所有上市股"
first=$(hits | tr '\n' ' ')

# After a restart: the group is there and tests the same.
start "G,DOWN,DOWN,G,ESC,ESC"
wait_for 150 traced "[Alarm] 達到警示條件(" || fail "G on Trend3 after the restart showed no test list"
wait_for 60 opened 2 || fail "the manager did not give the quote main screen back after the restart"
stop "the run after the restart"
[ "$(hits | tr '\n' ' ')" = "$first" ] || fail "after the restart the group lists [$(hits | tr '\n' ' ')], before [$first]"
echo "alarm manager group: Trend3 with 三陽線翻紅 on 所有上市股 saved over 4 stocks and kept; the test lists [${first% }]"
