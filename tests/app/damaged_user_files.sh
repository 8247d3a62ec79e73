#!/usr/bin/env bash
# The user's files damaged between two starts, headless against the test
# quote server: ALARM.SET (the alarm manager, G on the quote main screen),
# SYSTEM\01\NQUOSCRN.SET (the quote main screen's settings) and the old
# formulas SYSTEM\FORMULA.TXT (converted at start). For each damage (two
# bytes flipped, cut in half, emptied; the formula source gets random bytes
# or is emptied, what no editor leaves) a start opens and leaves the alarm
# manager. Each damaged file is then kept beside it as NAME.bad byte for
# byte, the trace names it, ALARM.SET is not saved over with an empty list
# and the user's converted formulas are the ones of before.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
fixture=$4
work=$(mktemp -d)
fail() {
  echo "damaged user files: $1"
  [ -e "$work/log" ] && grep -aE "ALARM.SET|NQUOSCRN|FORMULA|\.bad|舊轉新" "$work/log" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
history_root --days 30
program_data
mkdir -p "$data/UserAlam"
cp "$fixture" "$data/UserAlam/ALARM.SET"
. "$(dirname "$0")/headless_program.sh"

alarm=$data/UserAlam/ALARM.SET
screen=$data/SYSTEM/01/NQUOSCRN.SET
source=$data/SYSTEM/FORMULA.TXT
sets=(_KIVFor1.dat _KIVFor1.nam _KIVFor1.fma)

# The first start: the system alarm groups added, the quote settings and the
# converted formulas written; G opens the alarm-stock grid and TAB the
# manager, which the later starts' G then opens.
start "G,TAB,ESC"
wait_for 120 traced "[Alarm] 即 時 警 示 群組[" || fail "G and TAB did not open the alarm manager"
wait_for 120 opened 2 || fail "the manager did not give the quote main screen back"
stop "the first start"
for f in "$alarm" "$screen" "${sets[@]/#/$data/USERFMA/}"; do [ -s "$f" ] || fail "the first start left no $f"; done
mkdir -p "$work/kept"
cp "$alarm" "$screen" "$source" "${sets[@]/#/$data/USERFMA/}" "$work/kept/"

# flip FILE: two bytes in the middle of the file changed.
flip() {
  local f=$1 at b
  at=$(( $(stat -c %s "$f") / 2 ))
  for at in "$at" $((at + 5)); do
    b=$(od -An -tu1 -j "$at" -N 1 "$f" | tr -d ' ')
    printf "$(printf '\\%03o' $(( (b ^ 0x5A) & 255 )))" | dd of="$f" bs=1 seek="$at" conv=notrunc 2>/dev/null
  done
}
cut_half() { head -c $(( $(stat -c %s "$1") / 2 )) "$1" >"$1.half" && mv "$1.half" "$1"; }
# noise FILE SEED: 900 bytes of a pseudo-random run, lines of every length among them.
noise() { LC_ALL=C awk -v seed="$2" 'BEGIN { srand(seed); for (i = 0; i < 900; ++i) printf "%c", int(rand() * 255) + 1 }' >"$1"; }

for damage in flipped cut empty; do
  rm -f "$alarm".bad* "$screen".bad* "$source".bad*
  cp "$work/kept/ALARM.SET" "$alarm"
  cp "$work/kept/NQUOSCRN.SET" "$screen"
  case $damage in
    flipped) flip "$alarm"; flip "$screen"; noise "$source" 7 ;;
    cut) cut_half "$alarm"; cut_half "$screen"; noise "$source" 8 ;;
    empty) : >"$alarm"; : >"$screen"; : >"$source" ;;
  esac
  touch -d "2024-01-02 03:04:05" "$source"
  cp "$alarm" "$work/alarm.damaged"
  cp "$screen" "$work/screen.damaged"
  cp "$source" "$work/source.damaged"

  start "G,ESC"
  wait_for 120 traced "[Alarm] 即 時 警 示 群組[0]" || fail "$damage: G did not open the alarm manager on no group"
  wait_for 30 traced "[Alarm] ALARM.SET 讀取不完整, 原檔存成 ALARM.SET.bad" || fail "$damage: the manager did not name ALARM.SET"
  wait_for 120 opened 2 || fail "$damage: the manager did not give the quote main screen back"
  stop "the start over the $damage files"

  cmp -s "$alarm.bad" "$work/alarm.damaged" || fail "$damage: ALARM.SET.bad is not the damaged file"
  cmp -s "$alarm" "$work/alarm.damaged" || fail "$damage: ALARM.SET was saved over"
  [ ! -e "$alarm.bad2" ] || fail "$damage: a second copy of ALARM.SET"
  traced "檔案[.\\SYSTEM\\01\\NQUOSCRN.SET]讀取不完整，原檔存成[.\\SYSTEM\\01\\NQUOSCRN.SET.bad]" ||
    fail "$damage: the trace does not name NQUOSCRN.SET"
  cmp -s "$screen.bad" "$work/screen.damaged" || fail "$damage: NQUOSCRN.SET.bad is not the damaged file"
  ! traced "NQUOSCRN.SET)設定檔不存在" || fail "$damage: NQUOSCRN.SET traced as missing"
  traced "FORMULA.TXT" && traced "原有公式不變" || fail "$damage: the conversion did not say it kept the formulas"
  cmp -s "$source.bad" "$work/source.damaged" || fail "$damage: FORMULA.TXT.bad is not the damaged source"
  for f in "${sets[@]}"; do
    cmp -s "$data/USERFMA/$f" "$work/kept/$f" || fail "$damage: USERFMA\\$f changed"
  done
done
echo "damaged user files: ALARM.SET, NQUOSCRN.SET and FORMULA.TXT flipped, cut and emptied were each kept as NAME.bad, named in the trace, and nothing of the user's was saved over"
