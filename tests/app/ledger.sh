#!/usr/bin/env bash
# The investment ledger against the test quote server, headless: B on the
# quote main screen opens it, a cash buy of 2330 typed with keys on the
# overview (code, price, units) is in BALANCE.DAT once ESC leaves it, and
# after a restart the overview values it at the server's price. The
# overview's frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs python3
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# B, the overview (A), 2330 in the code box, the price 580 in column 4 and
# one unit in column 5, then ESC.
start "B,A,2,3,3,0,ENTER,RIGHT,RIGHT,RIGHT,RIGHT,5,8,0,ENTER,RIGHT,1,ENTER,ESC"
wait_for 120 traced "[C_StockLedger] 股票損益表 1 筆" || fail "the ledger screen did not take the trade"
stop
balance=$(find "$data" -iname balance.dat | head -n 1)
[ -n "$balance" ] || fail "no BALANCE.DAT was written"
python3 - "$balance" <<'PY' || fail "BALANCE.DAT does not hold the trade"
import struct, sys
b = open(sys.argv[1], 'rb').read()
assert len(b) == 21602, len(b)
kind, code, tid, price = struct.unpack_from('<HHii', b, 0)
units, = struct.unpack_from('<f', b, 56)
account, = struct.unpack_from('<i', b, 28)
trade_kind, = struct.unpack_from('<i', b, 76)
assert (kind, code, price, units, account, trade_kind) == (0, 2330, 58000, 1.0, 0, 0), (kind, code, price, units, account, trade_kind)
assert tid > 200, tid
assert b[108:2 * 108] == bytes(108), "one trade only"
PY

# After a restart: the overview values the trade at the server's price.
start "B,A,ESC,B,A"
wait_for 120 traced "[C_StockLedger] 股票損益表 1 筆" || fail "the ledger screen did not open again"
log
value=$(grep -oE "股票損益表 1 筆, 市值 [0-9-]+" "$work/log" | head -n 1 | awk '{print $NF}')
[ -n "$value" ] && [ "$value" -gt 0 ] || fail "the overview shows no market value (市值 ${value:-none})"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the ledger's overview"
kept() { keep_frame ledger; }
wait_for 30 kept || fail "the ledger's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/ledger.png" "$TQ_SNAPSHOT_DIR/ledger-overview.png" || true
stop
echo "ledger: B took a cash buy of 2330 into BALANCE.DAT and valued it at $value after a restart"
