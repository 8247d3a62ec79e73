#!/usr/bin/env bash
# Typing in a real window: the window backend on a private X server, keys
# typed by xdotool as a keyboard gives them (key down and text input). Each
# field named below must hold exactly what was typed, once:
# - the trade reports' account field (T on the quote main screen): 1234;
# - the alarm condition dialog's parameter (G on the quote main screen, TAB
#   in the alarm-stock grid a first start opens): its
#   "0" selected and typed over with 12.5, BackSpace, a refused x, then 7;
# - the settings' 分線儲存天數 (S, E on the main menu): 546 typed over with
#   2, a refused a, 0, 0, saved to CONFIG.DAT as 200;
# - the manual dial (2 on the main menu): a stock code typed at the menu
#   (2330) is refused before anything is closed, the live session goes on,
#   and the server's own address typed over the preset dials it.
# Every wait is on something the program traces, bounded generously.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "typing window: $1"
  log
  [ -e "$work/log" ] && grep -av "CFileManager\|試撮合\|NewsMarquee" "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
. "$(dirname "$0")/window_lib.sh"
export TWQUOTE_DEAL_PORT=$((20000 + RANDOM % 20000))

start_server "$server" --scenario tcp-realtime --universe small --interval 20 --start 10:00 \
  --trade-reports 1234,5678 || fail "the test server did not start"
program_data USED_DEAL=Y INQUIRE_DEAL=Y INQUIRE_CASH=Y INQUIRE_GHR=Y NONPASSWORD=Y

# The first start takes the server's name table and is let go.
start headless
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"

start window
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the window did not show the quote main screen"
wait_for 30 window_found || fail "no program window on $DISPLAY"
quote_in=$(count "[iQuoteMain] IN")

# The trade reports' account field.
keys t
wait_for 60 traced "[TdMainScreen] 成交回報查詢系統" || fail "T did not open the trade reports"
typed 1234
keys Return
wait_for 60 traced "[TdMainScreen] account [" || fail "ENTER did not take the account"
# The field's text as the query key pads it.
account=$(sed -n 's/.*\[TdMainScreen\] account \[\([^]]*\)\].*/\1/p' "$work/log" | head -n1)
[ "$account" = 00001234 ] || fail "the account field took [$account] for 1234"
shot trade_account
leave_to_quote "the trade reports"

# The alarm condition dialog's parameter: the item 委買價低於 picked, DOWN to
# its parameter, typed over.
keys g
wait_for 60 traced "[Alarm] 警  示  股  設  定 " || fail "G did not open the alarm-stock grid"
keys Tab
wait_for 60 traced "[Alarm] 即 時 警 示 群組[" || fail "TAB in the grid did not open the alarm manager"
keys Right End Return Return Return Down Return Down
typed 12.5
keys BackSpace
typed x7
wait_for 30 traced "[Alarm] condition dialog: parameter 1 takes numbers only" || fail "the parameter took the letter x"
shot alarm_parameter
keys y
wait_for 60 traced "[Alarm] condition dialog: 委買價低於(0): kept, parameters [" || fail "Y did not keep the condition"
log
grep -qaF "[Alarm] condition dialog: 委買價低於(0): kept, parameters [12.7]" "$work/log" ||
  fail "the parameter held $(grep -ao 'kept, parameters \[[^]]*\]' "$work/log" | tail -n1) for 12.5 BackSpace x7"
leave_to_quote "the alarm manager"

# The settings' number: the main menu (a menu traces the key chosen), S, E,
# 電傳作業, 分線儲存天數.
out=$(count "[iQuoteMain] OUT")
keys Escape
wait_for 60 more_than "[iQuoteMain] OUT" "$out" || fail "ESC did not leave the quote main screen"
keys s
wait_for 60 traced "[menu] 主選單 -> 83" || fail "S was not taken by the main menu"
keys e
wait_for 60 traced "[menu] 系統服務 -> 69" || fail "E was not taken by the system utilities"
keys Down Return Down Return
typed 2a00
keys Return
wait_for 60 traced "[SetUpSys] HIS_MINMAX typed [" || fail "the settings took no 分線儲存天數"
log
grep -qaF "[SetUpSys] HIS_MINMAX typed [200] shows [200]" "$work/log" ||
  fail "分線儲存天數 took $(grep -ao 'HIS_MINMAX typed \[[^]]*\] shows \[[^]]*\]' "$work/log") for 2a00 over 546"
shot settings_number
# 設定完成 (the last page of nine), Y to the save question, Q out of the utilities.
keys Escape Down Down Down Down Down Down Down Return y
saved() { grep -qa $'^HIS_MINMAX=200\r$' "$data/CONFIG.DAT"; }
wait_for 60 saved || fail "CONFIG.DAT holds $(grep -a HIS_MINMAX "$data/CONFIG.DAT" || echo no HIS_MINMAX)"
utilities=$(count "[menu] 系統服務 ->")
keys q
wait_for 60 more_than "[menu] 系統服務 ->" "$utilities" || fail "Q was not taken by the system utilities"

# The manual dial: a stock code typed at the menu. 2 opens the dial over the
# preset, selected; 330 replaces it and is refused before anything closes.
logins=$(count "=>[AP_STATUS_REAL_TIME]")
typed 2330
keys Return
wait_for 60 traced "[menu] 主選單 -> 50" || fail "2 was not taken by the main menu"
wait_for 60 traced "[手動撥號] 連線位置不合法[330]" || fail "the dial did not refuse 330 as typed over its preset"
shot dial_refused
# The box closes on ESC, the dialog comes again; ESC there changes nothing.
# (The box closes by itself after 5 s: one ESC more only while it was up,
# since an ESC at the main menu leaves the program.)
keys Escape
if ! wait_for 3 traced "[手動撥號] ESC: 連線位置不變"; then
  keys Escape
  wait_for 60 traced "[手動撥號] ESC: 連線位置不變" || fail "ESC did not leave the dial"
fi
traced "[手動撥號] 連線位置[" && fail "ESC dialled an address"
traced "連線IP不合法" && fail "the refused address reached the connect step"
[ "$(count "=>[AP_STATUS_REAL_TIME]")" = "$logins" ] || fail "the refused dial logged in again"
# The main menu again, no box left over it (the shot shows it).
settle 1
shot dial_cancelled
# The server's own address typed over the preset is dialled and logged in to.
typed "2$address"
keys Return
wait_for 60 more_than "[menu] 主選單 -> 50" 1 || fail "ESC did not leave the dial for the main menu, or 2 was not taken there"
wait_for 120 traced "[手動撥號] 連線位置[$address]" || fail "the dial did not take $address as typed"
wait_for 150 more_than "=>[AP_STATUS_REAL_TIME]" "$logins" || fail "the dialled address was not logged in to"
shot dial_taken
stop "the typing"
echo "typing window: the account, the alarm parameter, the settings number and the dial each took what was typed, once"
