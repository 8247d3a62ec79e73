#!/usr/bin/env bash
# The international-finance tick screens, headless against the test quote
# server: C_F8 on the quote main screen opens the board 471, ENTER there the
# tick board 473 of its first commodity with the server's ticks; ENTER on 473
# lists them on 472; TAB there sums them into one-minute strips on 158,
# whose volumes add up to the ticks' volumes. Each screen's frame is kept
# as PNG (copied to $TQ_SNAPSHOT_DIR when set).
# Every wait is on what the program traces or draws.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# A fresh data folder restarts the cycle on the new name table first.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# kept NAME: the frame as NAME.png once it reads; lit AREA: its lit share there.
kept() { keep_frame "$1"; }
lit() { convert "$work/$2.png" -crop "$1" +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null; }
# drawn NAME AREA MIN: the area of the kept frame holds more than MIN lit.
drawn() {
  kept "$1" || return 1
  local v
  v=$(lit "$2" "$1") || return 1
  echo "$1 $v" >"$work/lit"
  awk -v c="$v" -v m="$3" 'BEGIN { exit !(c > m) }'
}
snapshot() { [ -z "${TQ_SNAPSHOT_DIR:-}" ] || cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/intl-finance-$1.png"; }
value() { log; sed -n "s/.*$1.*/\\1/p" "$work/log" | head -n 1; }

# 473: the board of the first commodity of 471, its chart fed by the server's ticks.
start "C_F8,ENTER"
wait_for 90 traced "[國際指數報價] OUT [473]" || fail "ENTER on 471 did not lead to the tick board 473"
wait_for 120 traced "走勢資料到達[" || fail "the tick board took no ticks of the server"
code=$(value '\[國際金融走勢圖\] \([^ ]*\) 走勢資料到達\[[0-9]*\]')
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the tick board"
# The chart area below the labels holds the price line.
wait_for 60 drawn board 600x300+10+200 0.002 || fail "the tick board's chart stays blank ($(cat "$work/lit" 2>/dev/null))"
snapshot board
stop "the tick board"

# 472: ENTER on 473 lists the same commodity's ticks.
start "C_F8,ENTER,ENTER"
wait_for 90 traced "下一畫面[472]" || fail "ENTER on 473 did not lead to the tick list 472"
key=$(value '\[國際金融走勢圖\] \([^ ]*\) 下一畫面\[472\]')
[ -n "$key" ] || fail "473 named no commodity on its way to 472"
wait_for 120 traced "[指數分時明細] $key 列數[" || fail "the tick list 472 took no ticks of $key ($code)"
rows=$(value "\\[指數分時明細\\] $key 列數\\[\\([0-9]*\\)\\]")
[ "$rows" -gt 0 ] || fail "472 listed no rows"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the tick list"
wait_for 60 drawn list 500x300+10+60 0.002 || fail "the tick list stays blank ($(cat "$work/lit" 2>/dev/null))"
snapshot list
stop "the tick list"

# 158: TAB on 472 sets the strip switch and sums the ticks into strips.
start "C_F8,ENTER,ENTER,TAB"
wait_for 90 traced "[指數分時明細] $key 筆數[" || fail "472 was not left"
traced "下一畫面[158]" || fail "TAB on 472 did not lead to the strip tick screen 158"
wait_for 120 traced "[分時明細彙整] $key 週期[" || fail "158 summed no ticks of $key"
line=$(value "\\(\\[分時明細彙整\\] $key 週期\\[[0-9]*\\] 彙整.*\\)")
field() { sed -n "s/.*$1.*/\\1/p" <<<"$line"; }
period=$(field '週期\[\([0-9]*\)\]')
strips=$(field '彙整\[\([0-9]*\)\]')
strip_volume=$(field '彙整\[[0-9]*\] 量\[\([0-9]*\)\]')
ticks=$(field '明細\[\([0-9]*\)\]')
tick_volume=$(field '明細\[[0-9]*\] 量\[\([0-9]*\)\]')
[ "$period" = 60 ] || fail "158 opened with a period of $period s, not one minute ($line)"
[ "$strips" -gt 0 ] && [ "$ticks" -ge "$strips" ] || fail "158 made $strips strips of $ticks ticks ($line)"
[ "$strip_volume" = "$tick_volume" ] || fail "the strips' volume $strip_volume is not the ticks' $tick_volume ($line)"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the strip tick screen"
wait_for 60 drawn strips 500x200+10+60 0.002 || fail "the strip tick screen stays blank ($(cat "$work/lit" 2>/dev/null))"
snapshot strips
stop "the strip tick screen"
echo "intl finance ticks: ok ($key: 473, $rows rows on 472, $strips strips of $ticks ticks on 158)"
