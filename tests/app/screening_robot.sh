#!/usr/bin/env bash
# The screening robot (screen 326), headless against the test quote server
# over a data root of the small test market's history (mkhistory), with
# CONDITIO line 1 "D 1 C > 5MA". ESC, A and I on the start screen's function
# menu open 326 with its five default items. Item 1 becomes a smart item
# with condition 1 and group 3 (its group swapped with item 4's), starting
# two minutes later; Ctrl+S runs it alone and Ctrl+4 leaves for the quote
# main screen on potential-stock group 3 while the robot waits for the time. The robot
# saves group 3 (its table FS_STK03.dat of FS_ID.DAT), writes its line in Robot\ROBOT.LOG and its
# completion in ROBOT.DAT, and its notice makes the block of group 3 reload
# and mark itself. A second visit of 326 shows the completion time.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "screening robot: $1"
  [ -e "$work/trace" ] && grep -av pNewItem "$work/trace" | grep -aE "ROBOT|Robot|keys|iRobot|潛力" | tail -n 60 | iconv -f CP950 -t UTF-8 -c
  [ -e "$work/cells.robot" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.robot" | cut -c 1-160
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 60
# After the close, so that the search runs on any configuration.
start_server "$server" --scenario tcp-realtime --interval 20 --start 14:00 || fail "the test server did not start"
program_data
mkdir -p "$data/SYSTEM"
printf 'D 1 C\r\n' >"$data/SYSTEM/FORMULA.TXT"
printf 'D 1 C > 5MA\r\n' >"$data/SYSTEM/CONDITIO.TXT"
export TWQUOTE_CELL_DUMP="$work/cells"

. "$(dirname "$0")/headless_program.sh"

robot_row() { [ -e "$work/cells.robot" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.robot" | sed -n "$(($1 + 2))p"; }

# 326: the engine (column 2: smart, the condition list's first entry), the
# group (column 5: the fourth of the list), the start (column 8: two minutes
# from now, so that the quote main screen shows group 3 when the robot
# saves it), then Ctrl+S with yes, and Ctrl+4 with yes.
at=$(date -d '+2 min' +%H%M)
keys="C_F9,ESC,A,I"
keys+=",RIGHT,ENTER,1,ENTER"
keys+=",RIGHT,RIGHT,ENTER,4,ENTER"
keys+=",RIGHT,RIGHT,ENTER,${at:0:1},${at:1:1},${at:2:1},${at:3:1},ENTER"
keys+=",C_S,ENTER,C_4,ENTER"
start "$keys"
wait_for 150 traced "[iRobotSettings] IN" || fail "ESC, A and I on the function menu did not open screen 326"
wait_for 60 traced "[ROBOT] 命令 7,0" || fail "Ctrl+S sent no single-item run of item 1"
# The dump is written once a second and when the screen is left: a modal
# editor (the time's) writes none, so the edited row may come a moment later.
item1_edited() {
  case "$(robot_row 0)" in
    *"智慧選股"*"上市櫃"*"潛力四"*"定時"*"${at:0:2}:${at:2:2}"*) ;;
    *) return 1 ;;
  esac
}
wait_for 30 item1_edited || fail "item 1 reads [$(robot_row 0)], not a smart item of group 3 at ${at:0:2}:${at:2:2}"
log
[ -z "$(robot_row 3 | grep -F '潛力四')" ] || fail "item 4 kept group 3: $(robot_row 3)"
wait_for 300 traced "[ROBOT] 完成選股 項目[1] 選股數[" || fail "the robot did not complete item 1"
# The log's line comes after the trace, once the group is saved.
robot_logged() { robotlog=$(find "$data" -ipath '*robot/robot.log' | head -n 1); [ -s "$robotlog" ]; }
wait_for 60 robot_logged || fail "no Robot\\ROBOT.LOG was written"
line=$(iconv -f CP950 -t UTF-8 "$robotlog" | tail -n 1 | tr -d '\r')
case "$line" in
  "螢幕編號[1] 項目[1]：儲存潛力股編號[4]，選股結果["*"]支，完成時間["??/??" "??:??"]") ;;
  *) fail "ROBOT.LOG reads [$line]" ;;
esac
count=$(printf '%s' "$line" | sed 's/.*選股結果\[\([0-9]*\)\].*/\1/')
[ "$count" -ge 1 ] || fail "the robot saved no stock"
# The groups are the tables of the potential-stock file FS_ID.DAT.
[ -n "$(find "$data" -iname FS_ID.DAT)" ] || fail "no FS_ID.DAT was written"
# The quote main screen shows group 3 and reloads it on the robot's notice.
wait_for 120 traced "[C_Quote_PortfolioFS] 選股機器人更新潛力股[3], 重新載入[" ||
  fail "the potential-stock block of group 3 did not reload on the notice"
log
shown=$(grep -aF "[C_Quote_PortfolioFS] 選股機器人更新潛力股[3], 重新載入[" "$work/log" | tail -n 1 | sed 's/.*重新載入\[\([0-9]*\)\].*/\1/')
[ "$shown" = "$count" ] || fail "the block shows $shown stocks of group 3, the robot saved $count"
snapshot screening-robot-quote
stop "the robot's run"

# The second visit: the items from ROBOT.DAT, item 1 with its completion.
rm -f "$work/cells.robot"
start "C_F9,ESC,A,I"
wait_for 150 traced "[iRobotSettings] IN" || fail "the second visit did not open screen 326"
completed() { robot_row 0 | grep -qE '[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}'; }
wait_for 60 completed || fail "item 1 shows no completion on the second visit: $(robot_row 0)"
# The screen draws nothing new while it waits: its last frame is kept.
wait_for 30 keep_frame screening-robot || fail "the frame of screen 326 does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/screening-robot.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the second visit"
echo "screening robot: item 1 saved $count stocks as group 3, logged in ROBOT.LOG, reloaded in the quote main screen's block and shown completed on 326"
