#!/usr/bin/env bash
# Lines drawn on the day chart (F8 on 2330 from the quote main screen),
# headless against the test quote server, with the keys alone: a straight
# line (ENTER, the cursor moved, ENTER), golden-section box lines ('$'), a
# rising Gann fan (';'), a box with percentages (Ctrl+Alt+W), Fibonacci time
# lines (Ctrl+Alt+R) and a text mark (Ctrl+Alt+C, typed in its dialog). The
# frame shows them over the candles (kept as PNG, copied to $TQ_SNAPSHOT_DIR
# when set); the task's LINE.INI holds them under the key of the K chart's
# class, the day section and 2330 (written with each line); the chart opened
# again in a new run shows them from there. Then the straight line is made a
# trend-line alarm ('[' then ENTER, breaking above): UserAlam\ALARM.SET gains
# its condition "趨勢線" for 02330; the chart opened again reads it back and
# draws the line in the alarm's yellow (PNG chart_line_alarm), the played
# price above the line raises the alarm's popup (PNG chart_line_alarm_popup),
# and clearing the alarm there deletes the condition.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
dsdump=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 120
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
keys() {  # keys NAME N: the key N times
  local i out=""
  for ((i = 0; i < $2; i++)); do out+="$1,"; done
  printf '%s' "$out"
}
# The pixels of one colour in the price box.
pixels() {
  convert "$work/chart_lines.png" -crop 540x260+90+40 +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}

line="$(keys LEFT 60)ENTER,$(keys RIGHT 40)$(keys UP 6)ENTER,"
golden="$(keys LEFT 70)\$,$(keys RIGHT 35)$(keys DOWN 60)ENTER,"
gann="$(keys LEFT 5);,"
box="$(keys RIGHT 20)CA_W,$(keys RIGHT 12)$(keys UP 5)ENTER,"
fibonacci="$(keys LEFT 30)CA_R,ENTER,"
mark="$(keys LEFT 15)CA_C,TEXT:TOP,ENTER,"
start "DOWN,DOWN,F8,$line$golden$gann$box$fibonacci$mark"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
# Drawn when the last key was taken (each is traced) and a frame followed it:
# the straight line, the golden levels' ends and the box are white, which the
# candles, averages and cursor of the price box are not.
total=$(tr ',' '\n' <<<"DOWN,DOWN,F8,$line$golden$gann$box$fibonacci$mark" | grep -c .)
taken() { [ "$(grep -ac '\[keys\] ' "$work/trace" 2>/dev/null || true)" -ge "$total" ]; }
wait_for 120 taken || fail "the program took $(grep -ac '\[keys\] ' "$work/trace" || true) of $total keys"
drawn() {
  fresh "$now" && keep_frame chart_lines || return 1
  white=$(pixels "#FFFFFF")
  [ "$white" -ge 600 ]
}
white=0
now=$(date +%s)
wait_for 60 drawn || fail "the price box has $white white pixels: no lines"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/chart_lines.png" "$TQ_SNAPSHOT_DIR/" || true
# Each ENTER writes the lines to the task's LINE.INI: the chart opened again
# shows them from there. The last key taken may still be handled after the
# lines show: the text mark of the last ENTER is waited for in the file.
ini=$data/SYSTEM/LINE.INI
mark_written() { [ -e "$ini" ] && iconv -f BIG5 -t UTF-8 "$ini" 2>/dev/null | grep -E '^C_KCHART<日線>2330\[標記自定文字\]=1 6 [0-9]+ [0-9.]+ TOP ' >/dev/null; }
wait_for 60 mark_written || true
stop "the lines"
[ -e "$ini" ] || fail "no LINE.INI after the lines were drawn"
start "F8"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "the second F8 on 2330 did not open its day chart"
now=$(date +%s)
wait_for 60 drawn || fail "opened again, the price box has $white white pixels: no lines"
yellow_before=$(pixels "#FFFF00")
stop "the second run"
text=$(iconv -f BIG5 -t UTF-8 "$ini")
for section in 直線二代 黃金切割線 甘氏線二代 SHAPE; do
  grep -q "^\[$section\]" <<<"$text" || fail "LINE.INI has no section $section"
done
shapes=$(grep -E '^C_KCHART<日線>2330\[費波南希係數\]=' <<<"$text" | sed 's/.*=\([0-9]*\).*/\1/')
[ "${shapes:-0}" -ge 5 ] || fail "LINE.INI holds ${shapes:-no} Fibonacci time lines, not the 5 or more drawn"
grep -qE '^C_KCHART<日線>2330\[標記自定文字\]=1 6 [0-9]+ [0-9.]+ TOP ' <<<"$text" || fail "LINE.INI holds no text mark TOP"

alarms=$data/UserAlam/ALARM.SET
trend_conditions() { "$dsdump" "$alarms" 2>/dev/null | grep -c 'DecFile="趨勢線"' || true; }
alarm_written() { [ -e "$alarms" ] && [ "$(trend_conditions)" -ge 1 ]; }
start "F8,[,ENTER,ENTER"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "the third F8 on 2330 did not open its day chart"
wait_for 120 traced "[2330 1日突破趨勢線(" || fail "no trend-line alarm was made of the straight line"
wait_for 120 alarm_written || fail "ALARM.SET holds no trend-line condition after the alarm was set"
condition=$("$dsdump" "$alarms" 2>/dev/null | grep 'DecFile="趨勢線"')
grep -F 'StockID="02330,"' <<<"$condition" >/dev/null || fail "the trend-line condition does not watch 02330"
grep -F 'ActionMode="1"' <<<"$condition" >/dev/null || fail "the trend-line condition does not alarm continuously"
grep -F 'PeriodType="3" PeriodCount="1"' <<<"$condition" >/dev/null || fail "the trend-line condition is not of day bars"
stop "the alarm run"
marked() {
  fresh "$now" && keep_frame chart_lines || return 1
  yellow=$(pixels "#FFFF00")
  [ "$yellow" -ge $((yellow_before + 100)) ]
}
yellow=0
start "F8"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "the fourth F8 on 2330 did not open its day chart"
wait_for 150 traced "[Tek] 1 trend-line alarms of 2330 read from ALARM.SET" ||
  fail "the chart opened again did not read the trend-line alarm back"
now=$(date +%s)
wait_for 60 marked || fail "the alarm's line is not drawn in yellow ($yellow yellow pixels, $yellow_before before)"
cp "$work/chart_lines.png" "$work/chart_line_alarm.png"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/chart_line_alarm.png" "$TQ_SNAPSHOT_DIR/" || true
# The kernel started with the condition: the played price, above the line
# drawn over the history's last months, raises the alarm's popup.
wait_for 120 traced "趨勢線型態[" || fail "the trend-line condition was never tested against a price"
wait_for 120 traced "[Alarm] popup [" || fail "the price above the line raised no alarm popup: $(grep -a '趨勢線型態' "$work/log" | tail -n 1)"
popup=$(grep -aF "[Alarm] popup [" "$work/log" | head -n 1)
grep -F "台積電(2330)" <<<"$popup" | grep -F "趨勢線" >/dev/null || fail "the popup is not the trend line's of 2330: $popup"
snapshot chart_line_alarm_popup
stop "the marked run"
start "F8,[,ENTER"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "the fifth F8 on 2330 did not open its day chart"
wait_for 150 traced "[Tek] 1 trend-line alarms of 2330 read from ALARM.SET" || fail "the fifth run read no alarm back"
wait_for 120 traced "[Tek] the trend-line alarm 2330." || fail "clearing the alarm removed no condition"
cleared() { [ "$(trend_conditions)" -eq 0 ]; }
wait_for 120 cleared || fail "ALARM.SET still holds the trend-line condition after the alarm was cleared"
stop "the clearing run"
echo "chart lines: $white white line pixels in the price box; LINE.INI holds the straight line, golden lines, the fan, the box and $shapes time lines; the trend-line alarm went into ALARM.SET, came back onto the line ($yellow yellow pixels) and was cleared from there"
