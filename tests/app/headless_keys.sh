#!/usr/bin/env bash
# The program on the headless backend with scripted keys: it starts, tells
# the user what became of the link when no quote server answers, and the
# user leaves it through the main menu. What the program said is read from
# its trace file.
set -euo pipefail
bin=$1
ddeclient=${2:-}
work=$(mktemp -d)
. "$(dirname "$0")/session_lib.sh"
needs convert
# A sanitizer's report fails the run, whatever its checks found.
finish() {
  local rc=$?
  sanitizer_check || rc=1
  rm -rf "$work"
  exit "$rc"
}
trap finish EXIT

# run NAME KEYS [CONFIG.DAT lines...]: the run's trace in UTF-8 on $work/NAME.log.
run() {
  local name=$1 keys=$2
  shift 2
  mkdir -p "$work/$name"
  if [ $# -gt 0 ]; then printf '%s\r\n' "$@" >"$work/$name/CONFIG.DAT"; fi
  local rc=0
  TWQUOTE_TRACE_FILE="$work/$name.trace" TWQUOTE_BUGOUT="$work/$name.nobody" \
    timeout "$(scaled 150)" "$bin" --headless --data "$work/$name" --keys "$keys" >"$work/$name.out" 2>&1 || rc=$?
  iconv -f CP950 -t UTF-8 -c "$work/$name.trace" >"$work/$name.log" || true
  if [ "$rc" != 0 ]; then
    echo "$name: twquote ended with $rc"
    cat "$work/$name.out"
    tail -n 40 "$work/$name.log"
    exit 1
  fi
}
expect() {
  local name=$1 text=$2
  if ! grep -qF -- "$text" "$work/$name.log"; then
    echo "$name: the trace lacks \"$text\""
    tail -n 40 "$work/$name.log"
    exit 1
  fi
}
count() { grep -cF -- "$2" "$work/$1.log" || true; }

# A fresh data root: the exit question answered No keeps the program, Yes
# ends it.
run leave "Q,N,Q,Y"
expect leave "[box] 確定離開嗎? -> 0"
expect leave "[box] 確定離開嗎? -> 1"
expect leave "掰一"

# The main menu is the function list: its keys lead into the function
# menus (screening, institutional tables, chip rankings, online links),
# each left with ESC back to the main menu; a key the list does not hold
# (K; G is one it takes without showing it, the layout scenarios) is not
# taken, and ESC on the list asks the exit question.
run menus "A,ESC,J,ESC,M,ESC,0,ESC,K,ESC,Y"
expect menus "[menu] 主選單 -> 65"
expect menus "[menu] 選股功能 -> 101"
expect menus "[menu] 主選單 -> 74"
expect menus "[menu] 三大法人 -> 27"
expect menus "[menu] 主選單 -> 77"
expect menus "[menu] 籌碼分析 -> 27"
expect menus "[menu] 主選單 -> 48"
expect menus "[menu] 線上連結 -> -1"
expect menus "[menu] 主選單 -> 64536"
expect menus "[box] 確定離開嗎? -> 1"
expect menus "掰一"
if [ "$(count menus '[menu] 主選單 -> 75')" != 0 ]; then
  echo "menus: the main menu took K, which it does not list"
  exit 1
fi

# Key F lists the bulletins; ENTER shows the first in the text viewer,
# ESC leaves the viewer, the list and the main menu.
mkdir -p "$work/bulletin"
{ printf 'Market notice\r\n'; for i in $(seq 40); do printf 'line %d of the notice text\r\n' "$i"; done; } >"$work/bulletin/NEWS01.DOC"
run bulletin "F,ENTER,ESC,ESC,ESC,Y"
expect bulletin "[box] Market notice (NEWS01.DOC)"
expect bulletin "[box] 確定離開嗎? -> 1"
expect bulletin "掰一"

# No quote server: key 1 connects to the main server and the program says
# why there is no link (the link cannot open, or the login is not answered
# and the message waits for a key); the menu shows again and the user
# leaves through it.
run nolink "1,ESC,Q,Y" "IP_ADDR=127.0.0.254" "AUTO=N"
if [ "$(count nolink '[box] 無法正常與LTS連線')" = 0 ] && [ "$(count nolink '[status] 連線狀況不正常')" = 0 ]; then
  echo "nolink: no message about the missing link"
  tail -n 40 "$work/nolink.log"
  exit 1
fi
expect nolink "[box] 確定離開嗎? -> 1"
expect nolink "掰一"

# An empty address is refused before any link is tried.
run noaddress "1,Q,Y"
expect noaddress "[box] IP地址不合法,請至系統設定內修改!"
expect noaddress "掰一"

# F3 on the main function list ("即時行情顯示") opens the quote main screen
# with the listed-stock grid; A_F3 switches it to OTC stocks (the screen
# restarts), ESC leaves it and its settings record is written.
run quote "F3,A_F3,ESC,Q,Y" "AUTO=N"
expect quote "[iQuoteMain] IN"
expect quote "[iQuoteMain] OUT"
[ "$(count quote '[iQuoteMain] IN')" -ge 2 ] || { echo "quote: A_F3 did not restart the screen"; exit 1; }
[ -e "$work/quote/SYSTEM/01/NQUOSCRN.SET" ] || { echo "quote: no NQUOSCRN.SET"; ls -R "$work/quote"; exit 1; }
expect quote "掰一"

# S on the main function list is the system utilities menu: K asks the
# warning question of the useless-history deletion and V that of the
# compaction; answered No, each changes nothing and the menu comes back;
# Q leaves it.
mkdir -p "$work/housekeeping/MIN5N"
printf 'x' >"$work/housekeeping/MIN5N/2330"
run housekeeping "S,K,N,V,N,Q,Q,Y"
expect housekeeping "[menu] 系統服務 -> 75"
expect housekeeping "[box] 警告!!此項功能針對已下市商品檔案"
expect housekeeping "[menu] 系統服務 -> 86"
expect housekeeping "[box] 警告!!此項功能針對已刪除的資料庫"
expect housekeeping "掰一"
[ -e "$work/housekeeping/MIN5N/2330" ] || { echo "housekeeping: No deleted the legacy folder"; exit 1; }

# The question as the user sees it: S, K and no answer yet; the frame shown
# while the program waits is kept as a PNG.
mkdir -p "$work/question" "$work/qframes"
TWQUOTE_TRACE_FILE="$work/question.trace" TWQUOTE_BUGOUT="$work/question.nobody" \
  "$bin" --headless --data "$work/question" --keys "S,K" --frame-dump "$work/qframes" >"$work/question.out" 2>&1 &
qpid=$!
for _ in $(seq "$(scaled 600)"); do
  iconv -f CP950 -t UTF-8 -c "$work/question.trace" 2>/dev/null | grep -F "[menu] 系統服務 -> 75" >/dev/null && break
  sleep 0.1
done
iconv -f CP950 -t UTF-8 -c "$work/question.trace" | grep -F "[menu] 系統服務 -> 75" >/dev/null ||
  { kill -KILL "$qpid"; echo "question: S, K did not reach the question"; exit 1; }
shot=""
for _ in $(seq "$(scaled 300)"); do
  cp "$work/qframes/screen0.png" "$work/question.png" 2>/dev/null || true
  if [ -s "$work/question.png" ]; then
    # The question box: its white edge shows in the middle of the screen (a
    # frame being written does not read yet).
    white=$(convert "$work/question.png" -gravity center -crop 60%x60%+0+0 +repage -threshold 95% -format "%[fx:mean]" info: 2>/dev/null || echo 0)
    if awk -v m="$white" 'BEGIN { exit !(m > 0.002) }'; then shot=ok; break; fi
  fi
  sleep 0.1
done
kill -KILL "$qpid" 2>/dev/null || true
wait "$qpid" 2>/dev/null || true
[ -n "$shot" ] || { echo "question: no frame showed the question box"; exit 1; }
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/question.png" "$TQ_SNAPSHOT_DIR/housekeeping_question.png"

# While the program runs, its DDE server takes conversations on its socket
# (no market-data kernels here: every advise is refused), and SIGTERM ends
# it the orderly way.
if [ -n "$ddeclient" ]; then
  mkdir -p "$work/dde"
  TWQUOTE_TRACE_FILE="$work/dde.trace" TWQUOTE_DDE="$work/dde.sock" "$bin" --headless --data "$work/dde" >"$work/dde.out" 2>&1 &
  pid=$!
  for _ in $(seq "$(scaled 300)"); do [ -S "$work/dde.sock" ] && break; sleep 0.1; done
  [ -S "$work/dde.sock" ] || { echo "dde: no socket"; kill "$pid"; cat "$work/dde.out"; exit 1; }
  rc=0
  "$ddeclient" --socket "$work/dde.sock" --count 1 2330 TRADE >"$work/ddeclient.out" 2>&1 || rc=$?
  kill -TERM "$pid"
  wait "$pid" || { echo "dde: twquote ended with $?"; exit 1; }
  grep -q "2330 TRADE refused" "$work/ddeclient.out" || { echo "dde: client said"; cat "$work/ddeclient.out"; exit 1; }
  [ "$rc" = 1 ] || { echo "dde: client ended with $rc"; exit 1; }
  [ ! -e "$work/dde.sock" ] || { echo "dde: the socket outlived the program"; exit 1; }
fi
echo "headless keys: 7 runs left by the user, the housekeeping question shown, the DDE socket served"
