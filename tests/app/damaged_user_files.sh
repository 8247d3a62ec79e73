#!/usr/bin/env bash
# The user's files damaged between two starts, headless against the test
# quote server: ALARM.SET (the alarm manager, G on the quote main screen),
# SYSTEM\01\NQUOSCRN.SET (the quote main screen's settings) and the old
# formulas SYSTEM\FORMULA.TXT (converted at start). For each damage (two
# bytes flipped, cut in half, emptied; the formula source gets random bytes
# or is emptied, what no editor leaves) a start opens and leaves the alarm
# manager. Each damaged file is then kept beside it as NAME.bad byte for
# byte, the trace names it (NQUOSCRN.SET also with a megabyte appended),
# ALARM.SET is not saved over with an empty list
# and the user's converted formulas are the ones of before.
#
# Then a table: each file the program reads at start or on its first
# screens (CONFIG.DAT, NQUOSCRN.SET, ALARM.SET, FORMULA.TXT, FS2DISP.CFG on
# ESC,A,Z, ROBOT.DAT on C_F9,ESC,A,I, the watched accounts ACCOUNT.SAV, the
# chart's LINE.INI and TEK.INI on F8, the self-select lists USERID.DAT on
# A_F10, the potential-stock lists FS_ID.DAT on A_F4 and the window's screen
# settings SETTING.DAT on C_F10 and ESC) in turn a folder, a
# file without read rights and a file cut in half. For each the program runs
# on and ends cleanly, the file is as it was (or its .bad is what was on
# disk), and a trace line names it; as a folder (or unreadable) each file is
# named once on the screen where the user changes what it holds (the alarm
# manager, the quote main screen, the selection screen, the chart, the list
# names, and for SETTING.DAT the list whose save is refused), and the
# robot's screen is not entered over items it cannot read.
# Run as root every file reads, so the unreadable column says skipped.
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
# The stock lists as a user leaves them: A_F4 and ESC look at the potential
# groups' names (written to FS_ID.DAT when it is not there), A_F10 and ENTER
# add the cursor stock to the first self-select group (the table USERST0.DAT
# of USERID.DAT, beside the groups' names).
userid=$data/SYSTEM/01/USERID.DAT
fsid=$data/SYSTEM/01/FS_ID.DAT
holds() { grep -aqF "$1" "$2" 2>/dev/null; }
start "A_F4,ESC,A_F10,ENTER"
wait_for 120 test -s "$fsid" || fail "A_F4 wrote no FS_ID.DAT"
wait_for 120 holds USERST0.DAT "$userid" || fail "A_F10 and ENTER wrote no self-select group to USERID.DAT"
stop "the start that adds a stock to a self-select group"
cp "$userid" "$fsid" "$work/kept/"
# The window's screen settings, written when the international index list
# (C_F10) is left with ESC.
setting=$data/SYSTEM/01/SETTING.DAT
start "C_F10,ESC"
wait_for 120 traced "[國際指數報價列表] 指數[" || fail "C_F10 did not open the international index list"
wait_for 60 test -s "$setting" || fail "leaving the international index list wrote no SETTING.DAT"
stop "the start that leaves the international index list"
cp "$setting" "$work/kept/"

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

for damage in flipped cut empty appended; do
  rm -f "$alarm".bad* "$screen".bad* "$source".bad*
  cp "$work/kept/ALARM.SET" "$alarm"
  cp "$work/kept/NQUOSCRN.SET" "$screen"
  case $damage in
    flipped) flip "$alarm"; flip "$screen"; noise "$source" 7 ;;
    cut) cut_half "$alarm"; cut_half "$screen"; noise "$source" 8 ;;
    empty) : >"$alarm"; : >"$screen"; : >"$source" ;;
    # A megabyte after the quote settings' last block: the set reads, the tail would be dropped.
    appended) flip "$alarm"; head -c 1048576 /dev/zero | tr '\0' x >>"$screen"; noise "$source" 9 ;;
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

# The selection screen's settings, written when it is left.
start "ESC,A,Z,ESC"
wait_for 120 traced "[智慧選股二代] 322 leaves" || fail "ESC,A,Z,ESC did not open and leave the selection screen"
stop "the start that opens the selection screen"
fs2=$data/SYSTEM/FS2DISP.CFG
[ -s "$fs2" ] || fail "the selection screen left no FS2DISP.CFG"
config=$data/CONFIG.DAT
cp "$fs2" "$config" "$work/kept/"
# The robot's items, written when its screen (C_F9, ESC, A, I) is left with
# ENTER on its question.
robot=$data/SYSTEM/ROBOT.DAT
start "C_F9,ESC,A,I,ESC,ENTER"
wait_for 120 traced "[iRobotSettings] IN" || fail "C_F9,ESC,A,I did not open the robot screen"
wait_for 60 test -s "$robot" || fail "leaving the robot screen wrote no ROBOT.DAT"
stop "the start that leaves the robot screen"
cp "$robot" "$work/kept/"
# The watched trade accounts of the node folder, read at start when the
# trade reports are read on their own (the keys below, given to that row
# only); the program's receiver binds a free port of this run's.
account=$data/FFFFFFFF/ACCOUNT.SAV
mkdir -p "$data/FFFFFFFF"
printf '\001\000%s' 00001234 >"$account"
cp "$account" "$work/kept/"
TWQUOTE_DEAL_PORT=$(free_port) || fail "no free port for the program's receiver"
export TWQUOTE_DEAL_PORT
# The chart's user lines, read when the day chart opens (G, ESC, then DOWN,
# DOWN, F8 on 2330): two sections of one line each.
line=$data/SYSTEM/LINE.INI
printf '[%s]\r\nC_KCHART<%s>2330=1 2 3 4\r\n[SHAPE]\r\nC_KCHART<%s>2330=5 6 7 8\r\n' \
  "$(printf '直線二代' | iconv -f UTF-8 -t BIG5)" "$(printf '日線' | iconv -f UTF-8 -t BIG5)" \
  "$(printf '日線' | iconv -f UTF-8 -t BIG5)" >"$line"
cp "$line" "$work/kept/"
# The charts' settings, read when the day chart opens: two sections of one
# key each, as the user edits them.
tek=$data/SYSTEM/TEK.INI
printf '[%s]\r\n%s=0\r\n[%s]\r\n%s=0\r\n' \
  "$(printf '日  線' | iconv -f UTF-8 -t BIG5)" "$(printf '顯示結算價' | iconv -f UTF-8 -t BIG5)" \
  "$(printf '通用/一般' | iconv -f UTF-8 -t BIG5)" "$(printf '模擬K線' | iconv -f UTF-8 -t BIG5)" >"$tek"
cp "$tek" "$work/kept/"
# Cut in half, a file of short lines may end at a line end or inside a value,
# where the rest still reads as a whole line: LINE.INI and TEK.INI are cut
# inside the key of their last line instead (before PATTERN's last match),
# so that the cut line has no "=".
cut_in_key() { head -c "$(grep -abo "$2" "$1" | tail -n 1 | cut -d: -f1)" "$1" >"$1.cut" && mv "$1.cut" "$1"; }
with_deal() { sed -i 's/^\[SYSTEM\]\r$/[SYSTEM]\r\nUSED_DEAL=Y\r\nIPX_DEAL=Y\r\nAUTO_READ_DEAL=Y\r/' "$config"; }
cp "$work/kept/FORMULA.TXT" "$source"
touch -d "2024-01-02 03:04:05" "$source"
# The sets as the conversion of the intact source leaves them.
start "G,ESC"
wait_for 120 opened 1 || fail "the start over the intact files did not open the quote main screen"
stop "the start over the intact files"
cp "${sets[@]/#/$data/USERFMA/}" "$work/kept/"

restore() {
  local f
  for f in "$alarm" "$screen" "$source" "$fs2" "$config" "$robot" "$account" "$line" "$tek" "$userid" "$fsid" "$setting"; do
    chmod -R u+rwx "$f" 2>/dev/null || true
    rm -rf "$f" "$f".bad*
    cp "$work/kept/$(basename "$f")" "$f"
  done
  touch -d "2024-01-02 03:04:05" "$source"
}
# The trace's text for a file in each state.
named() {
  case $2 in
    folder) traced "$(basename "$1")]不是檔案" ;;
    unreadable) traced "$(basename "$1")]沒有讀取權限" ;;
    cut)
      case $(basename "$1") in
        # A cut record: the count of bytes, or of the accounts read whole.
        ROBOT.DAT) traced "ROBOT.DAT is " ;;
        ACCOUNT.SAV) traced "ACCOUNT.SAV: 1 accounts listed, 0 readable: not taken" ;;
        # Its line without "=" is told when it is read; the copy is made
        # before the chart's first save of the file.
        LINE.INI | TEK.INI) traced "$(basename "$1")]有1行讀不到" ;;
        *) traced "$(basename "$1")" && { traced "$(basename "$1").bad" || traced "原有公式不變"; } ;;
      esac ;;
  esac
}
# The screen (its trace mark) where the user changes what the file holds,
# as the keys of its row reach it; false for a file no screen of the row
# changes (CONFIG.DAT, the formula source, the trade accounts) and for the
# robot's items, whose screen is not entered when they cannot be read.
screen_of() {
  case $1 in
    "$alarm") echo "[Alarm]" ;;
    "$screen") echo "[iQuoteMain]" ;;
    "$fs2") echo "[智慧選股二代]" ;;
    "$line" | "$tek") echo "[Tek]" ;;
    "$userid" | "$fsid") echo "[C_UserPortfolioMeun]" ;;
    # Said by its save, refused as the list is left.
    "$setting") echo "[存檔]" ;;
    *) return 1 ;;
  esac
}
report="file          folder      unreadable  cut"
for f in "$config" "$screen" "$alarm" "$source" "$fs2" "$robot" "$account" "$line" "$tek" "$userid" "$fsid" "$setting"; do
  name=$(basename "$f")
  row=$(printf '%-13s' "$name")
  for damage in folder unreadable cut; do
    if [ "$damage" = unreadable ] && [ "$(id -u)" = 0 ]; then
      row+=$(printf ' %-11s' skipped)
      continue
    fi
    restore
    case $damage in
      folder) rm -f "$f"; mkdir "$f" ;;
      unreadable) cp "$f" "$work/was"; chmod 000 "$f" ;;
      cut)
        case $f in
          "$line") cut_in_key "$f" '2330=' ;;
          "$tek") cut_in_key "$f" '=0' ;;
          *) cut_half "$f" ;;
        esac
        cp "$f" "$work/was"; touch -d "2024-01-02 03:04:05" "$source" ;;
    esac
    # The formula source as edited since its conversion: the start reads it.
    [ "$f" != "$source" ] || [ -d "$f" ] || touch -d "2024-02-03 04:05:06" "$f"
    [ "$f" != "$account" ] || with_deal
    case $f in
      "$fs2") keys="ESC,A,Z" ;;
      "$robot") keys="C_F9,ESC,A,I" ;;
      "$line" | "$tek") keys="G,ESC,DOWN,DOWN,F8" ;;
      # The user adds the cursor stock again: the group file read and saved.
      "$userid") keys="A_F10,ENTER" ;;
      "$fsid") keys="A_F4,ESC" ;;
      "$setting") keys="C_F10,ESC" ;;
      *) keys="G,ESC" ;;
    esac
    start "$keys"
    wait_for 120 named "$f" "$damage" || fail "$name $damage: no trace line names it"
    # The screen where the user changes what the file holds says it once.
    if [ "$damage" != cut ] && shown=$(screen_of "$f"); then
      case $damage in folder) said="不是檔案" ;; *) said="無法讀取" ;; esac
      wait_for 60 traced "$shown $name $said, 不寫入" ||
        fail "$name $damage: the screen where it is changed ($shown) did not say it cannot be read"
      [ "$(grep -acF "] $name $said, 不寫入" "$work/log")" = 1 ] ||
        fail "$name $damage: it was said more than once"
    fi
    # The robot's items of a window unreadable: its screen is not entered.
    if [ "$f" = "$robot" ] && [ "$damage" != cut ]; then
      wait_for 60 traced "[ROBOT] ROBOT.DAT 無法讀取, 回到首頁" ||
        fail "$name $damage: the robot screen was entered over items it cannot read"
    fi
    settle 3
    kill -0 "$program_pid" 2>/dev/null || fail "$name $damage: the program did not run on"
    stop "the start over $name $damage"
    case $damage in
      folder)
        [ -d "$f" ] && [ -z "$(ls -A "$f")" ] || fail "$name folder: the folder was changed" ;;
      unreadable)
        [ "$(stat -c %a "$f")" = 0 ] || fail "$name unreadable: its mode was changed"
        chmod u+r "$f"
        cmp -s "$f" "$work/was" || fail "$name unreadable: it was saved over" ;;
      cut)
        cmp -s "$f" "$work/was" || cmp -s "$f.bad" "$work/was" ||
          fail "$name cut: neither the file nor $name.bad is what was on disk" ;;
    esac
    if [ "$f" = "$source" ]; then
      for s in "${sets[@]}"; do cmp -s "$data/USERFMA/$s" "$work/kept/$s" || fail "$name $damage: USERFMA\\$s changed"; done
    fi
    row+=$(printf ' %-11s' passed)
  done
  report+=$'\n'"$row"
done
echo "$report"
echo "damaged user files: ALARM.SET, NQUOSCRN.SET and FORMULA.TXT flipped, cut and emptied were each kept as NAME.bad, named in the trace, and nothing of the user's was saved over; each file of the table as a folder, unreadable and cut left the program running and the file as it was or kept as NAME.bad"
