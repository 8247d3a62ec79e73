#!/usr/bin/env bash
# The trade reports against the test server's back office, headless: the
# receiver started directly (tdreceiver, the demo account 1234 watched)
# takes the datagrams the server sends during the program's session and
# writes TDLOG\YYYYMMDD.LOG: 132-byte records of the demo account only, of
# the kinds '1', '3' and '5'. D on the quote main screen lists them in
# "成交回報即時訊息" (its frame kept as PNG, copied to $TQ_SNAPSHOT_DIR when
# set); ESC leads back to 144, where D opens the list again.
set -euo pipefail
bin=$1
server=$2
receiver=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs python3

# The receiver's port: a free one of a few random tries.
receiver_pid=""
for _ in 1 2 3 4 5 6 7 8; do
  port=$((RANDOM % 20000 + 20000))
  rm -f "$work/receiver.out"
  mkdir -p "$work/data"
  "$receiver" "$work/data" "$port" 1234 4 >"$work/receiver.out" 2>&1 &
  receiver_pid=$!
  bound() { grep -q "^listening\|^port .* taken" "$work/receiver.out" 2>/dev/null || ! kill -0 "$receiver_pid" 2>/dev/null; }
  wait_for 30 bound || fail "the receiver did not start"
  grep -q "^listening" "$work/receiver.out" && break
  wait "$receiver_pid" || true
  receiver_pid=""
done
[ -n "$receiver_pid" ] || fail "no UDP port was free for the receiver"

start_server "$server" --scenario tcp-realtime --interval 20 --trade-reports 1234,5678 \
  --trade-report-port "$port" || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

served() { grep -qF -- "$1" "$work/server.log"; }
start ""
wait_for 120 served "-> trade reports:" || fail "the server sent no trade reports"
rc=0
wait "$receiver_pid" || rc=$?
receiver_pid=""
[ "$rc" = 0 ] || fail "the receiver did not log four reports of 1234 ($rc): $(cat "$work/receiver.out")"
stop "the session with trade reports"

day=$run_ymd
log_file=$(find "$work/data" -ipath "*/tdlog/$day.log" | head -n 1)
[ -n "$log_file" ] || fail "no TDLOG\\$day.LOG was written"
records=$(python3 - "$log_file" <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
assert len(b) % 132 == 0 and len(b) >= 4 * 132, len(b)
kinds = set()
for i in range(0, len(b), 132):
    r = b[i:i + 132]
    kinds.add(chr(r[0]))
    fut = chr(r[0]) in '35'
    account = r[70:79] if fut else r[80:89]
    assert account.split(b'\0')[0] == b'1234', account
    if fut:
        assert r[58:63] == bytes(5), r[58:63]
assert kinds == {'1', '3', '5'}, kinds
print(len(b) // 132)
PY
) || fail "the day log does not hold the demo account's reports"

# D: the list of the log's records; its frame.
start "D"
wait_for 120 traced "[C_TD_RealTimeLogList] 成交回報即時訊息 [$day.LOG] 筆數[$records]" ||
  fail "D did not list the $records records of the day log"
# The list draws once and stays: its last frame is the one to keep.
settle 2
wait_for 30 keep_frame trade-report-list || fail "no frame of the list"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/trade-report-list.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the real-time message list"
# ESC back to 144, where D opens it again.
start "D,ESC,D"
two() { log; [ "$(grep -cF "[iShowTradeReportLogList] IN" "$work/log")" -ge 2 ]; }
wait_for 120 two || fail "ESC did not lead back to the quote main screen"
stop "the list opened twice"
# With USED_DEAL and IPX_DEAL on the program starts its own receiver and the
# account watcher with the cycle, and stops them at its end; T on 144 opens
# the trade-report main screen 371 (the deal query's title).
program_data USED_DEAL=Y IPX_DEAL=Y
start "T"
wait_for 120 traced "[TradeReports] started: 0 active-report accounts" ||
  fail "the program did not start the trade reports with USED_DEAL=Y"
wait_for 120 traced "[TdMainScreen] 成交回報查詢系統" || fail "T did not open the trade-report main screen"
stop "the program's own receiver"
log
grep -qF "[TradeReports] stopped" "$work/log" || fail "the trade reports were not stopped at the end"

# The program's receiver with the demo account watched (ACCOUNT.SAV of the
# node folder, AUTO_READ_DEAL): the server's reports to the program's port
# reach its day log, and the tick screen (ENTER on 144) of the first screen
# shows their notice. The program binds a free port of this run's, not its
# usual one, which a terminal running on the machine may hold.
stop_server
rm -rf "$work/data"
TWQUOTE_DEAL_PORT=$(free_port) || fail "no free port for the program's receiver"
export TWQUOTE_DEAL_PORT
start_server "$server" --scenario tcp-realtime --interval 20 --trade-reports 1234 \
  --trade-report-port "$TWQUOTE_DEAL_PORT" || fail "the test server did not start again"
program_data USED_DEAL=Y IPX_DEAL=Y AUTO_READ_DEAL=Y
mkdir -p "$data/FFFFFFFF"
printf '\001\000%s' 00001234 >"$data/FFFFFFFF/ACCOUNT.SAV"
start "ENTER"
wait_for 120 traced "[TradeReports] started: 1 active-report accounts" ||
  fail "the watcher did not load ACCOUNT.SAV"
wait_for 180 traced "new trade reports of watched accounts: notice shown" ||
  fail "no notice of the demo account's reports on the first screen"
stop "the notices"
own_log=$(find "$work/data" -ipath "*/tdlog/$day.log" | head -n 1)
[ -n "$own_log" ] && [ "$(stat -c %s "$own_log")" -ge 132 ] || fail "the program's receiver logged no report"
echo "trade_reports: $records reports of 1234 in TDLOG\\$day.LOG, listed by D; ESC leads back to 144"
