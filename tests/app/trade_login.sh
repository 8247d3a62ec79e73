#!/usr/bin/env bash
# The trade reports on a data root as mkhistory and scripts/run.sh prepare
# it, headless against the test quote server's back office: mkhistory's
# password files of the demo account (DEALSYS, password 1234) and its
# ACCOUNT.SAV, the CONFIG.DAT keys run.sh writes (the trade reports on and
# the back office's DEAL_PASSKEY), no "NONPASSWORD". The receiver starts
# with the program and a fill of the demo account shows its notice on the
# first screen; T on 144 refuses a wrong password with "密碼輸入錯誤" and
# opens the deal query with the day's deals after the right one; A_B sets
# a check digit and U the screens' font size, which TDUSER.FNT keeps.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 30 --minute-days 1
for f in DEALSYS/PASSWORD.DAT DEALSYS/PASSWORD.NDX DEALSYS/SUP_PASS.DAT FFFFFFFF/ACCOUNT.SAV; do
  [ -e "$data/$f" ] || fail "mkhistory wrote no $f"
done
[ "$(od -An -c "$data/FFFFFFFF/ACCOUNT.SAV" | tr -d ' \n')" = '001\000001234' ] ||
  fail "ACCOUNT.SAV does not watch the demo account"
# The program's receiver on a port of this run's (other runs may hold the
# back office's usual one).
TWQUOTE_DEAL_PORT=$(free_port) || fail "no free port for the program's receiver"
export TWQUOTE_DEAL_PORT
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 --trade-reports 1234 \
  --trade-report-port "$TWQUOTE_DEAL_PORT" || fail "the test server did not start"
program_data USED_DEAL=Y IPX_DEAL=Y AUTO_READ_DEAL=Y "DEAL_PASSKEY=$("$server" --demo-deal-passkey)"
. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table; the tick screen of
# the first screen (ENTER on 144) shows the demo account's notice.
start "ENTER"
wait_for 120 traced "[TradeReports] started: 1 active-report accounts" ||
  fail "the watcher did not load mkhistory's ACCOUNT.SAV"
wait_for 180 traced "new trade reports of watched accounts: notice shown" ||
  fail "no notice of the demo account's reports on the first screen"
stop "the notices"

# A wrong password (the message box takes SPACE), then the right one: the
# account, the password, ENTER on the empty stock field.
# Then A_B, UP and ESC set the margin files' check digit off; U, DOWN and
# ENTER choose the font size after the screen's (32 after the headless
# screen's 24), which the stop keeps in TDUSER.FNT.
start "T,1,2,3,4,ENTER,9,9,9,9,ENTER,ENTER,SPACE,1,2,3,4,ENTER,1,2,3,4,ENTER,ENTER,A_B,UP,ESC,U,DOWN,ENTER"
wait_for 120 traced "[TdMainScreen] 成交回報查詢系統" || fail "T did not open the deal query"
wait_for 60 traced "[TdMainScreen] 密碼輸入錯誤" || fail "the wrong password was not refused"
wait_for 60 traced "[TdDeal] 00001234: 7 rows" || fail "the right password did not open the demo account's deals"
wait_for 60 traced "[TdMainScreen] check digits: margin 0, depository 1" || fail "A_B, UP and ESC did not set the check digit"
wait_for 60 traced "[TdMainScreen] font size " || fail "U, DOWN and ENTER did not choose a font size"
log
size=$(grep -F "[TdMainScreen] font size " "$work/log" | tail -n 1 | sed 's/.*font size //')
grep -qF "password store closed" "$work/log" && fail "the password store did not open"
rows=$(grep -F "[TdDeal] 00001234: 7 rows" "$work/log" | tail -n 1 | sed 's/.*00001234: //')
stop "the login"
[ "$(od -An -t d2 "$data/FFFFFFFF/TDUSER.FNT" 2>/dev/null | tr -d ' ')" = "$size" ] ||
  fail "the stop did not keep the font size $size in TDUSER.FNT"
echo "trade_login: the notice of 00001234 on the first screen; a wrong password refused; 1234 opens 371: $rows; A_B's check digit and U's font size $size kept"
