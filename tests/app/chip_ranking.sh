#!/usr/bin/env bash
# The chip ranking (461 A) and the shareholding structure ranking (461 B),
# headless against the test quote server, over a data root mkhistory wrote
# (the institutional files JP\<code>.JP, the margin rings YLOAN\<code>.TOI
# and the day histories): on the start screen's function menu M, then A
# (籌碼排行榜) and A (上市股票) and a range of the days the date dialog
# offers score every listed stock into the range's result file in CHOOSE\
# with the filter stamp CFILTER.DAT, the lending change read from the
# lending store HIS\OOW\OIBro.DB; TAB shows the values; ESC twice leaves
# to the function menu, where M, B and A open the shareholding ranking of
# the listed stocks over the distribution store mkhistory wrote (its newest
# two weekly records, both taken in its date list).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs python3

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
up8=UP,UP,UP,UP,UP,UP,UP,UP
start "C_F9,ESC,M,A,A,$up8,ENTER,${up8//UP/DOWN},ENTER,TAB,ESC,ESC,M,B,A,ENTER,UP,ENTER"
wait_for 150 traced "[iBrokerInstitutionalTable] IN" || fail "M then A on the function menu did not open the chip ranking"
wait_for 60 traced "[籌碼排行榜] 種類0 筆數" || fail "the chip ranking computed no rows of the listed stocks"
wait_for 60 traced "[iShareholdingStructureTable] IN" || fail "M then B did not open the shareholding structure ranking"
wait_for 90 traced "[大戶散戶排行榜] 種類0 筆數" || fail "the shareholding ranking computed no rows of the listed stocks"
log
holders=$(grep -F "[大戶散戶排行榜] 種類0 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$holders" -ge 4 ] || fail "the shareholding ranking has $holders rows"
rows=$(grep -F "[籌碼排行榜] 種類0 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the chip ranking has $rows rows"
ls "$data/CHOOSE/"*.TBX >/dev/null 2>&1 || fail "no result file of the range in CHOOSE"
[ "$(stat -c %s "$data/CHOOSE/CFILTER.DAT")" -eq 4 ] || fail "CHOOSE\\CFILTER.DAT is not one 4-byte filter"
# The lending store mkhistory wrote feeds the lending column: the result
# file's 52-byte records (the lending change at 30) are not all 0.
lent=$(python3 -c '
import struct, sys
b = open(sys.argv[1], "rb").read()
print(sum(1 for i in range(0, len(b) - 51, 52) if struct.unpack_from("<i", b, i + 30)[0] != 0))
' "$(ls "$data/CHOOSE/"*.TBX | head -n 1)")
[ "$lent" -ge 1 ] || fail "no stock of the chip ranking has a lending change"
stop "the rankings"
echo "chip ranking: $rows listed rows; shareholding ranking: $holders listed rows"
