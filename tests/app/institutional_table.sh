#!/usr/bin/env bash
# The three institutional investors table (441 A), headless against the test
# quote server, over a data root mkhistory wrote (the institutional day files
# JP\<code>.JP and the day histories): on the start screen's function menu J
# then A open it, C (上市櫃) and a range of 2330's days compute the listed and
# the OTC rows, each kind into its own result file in JP\; the table first
# shows them ranked by the net total, RIGHT and SPACE rank by another column
# and ESC leaves.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
ls "$data/JP/"*.JP >/dev/null 2>&1 || fail "mkhistory wrote no JP files"

. "$(dirname "$0")/headless_program.sh"
up8=UP,UP,UP,UP,UP,UP,UP,UP
start "C_F9,ESC,J,A,C,$up8,ENTER,${up8//UP/DOWN},ENTER,RIGHT,RIGHT,SPACE,ESC"
wait_for 150 traced "[iInstitutionalInvestorsTable] IN" || fail "J then A did not open the three institutional investors table"
wait_for 60 traced "[三大法人分析] 種類1 筆數" || fail "the table computed no rows of the OTC stocks"
wait_for 60 traced "[三大法人分析] 顯示" || fail "the table was not shown"
wait_for 60 traced "[三大法人分析表] 排序" || fail "SPACE did not rank by the title cursor's column"
log
listed=$(grep -F "[三大法人分析] 種類0 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
otc=$(grep -F "[三大法人分析] 種類1 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
shown=$(grep -F "[三大法人分析] 顯示" "$work/log" | tail -n 1 | sed 's/.*顯示\([0-9]*\)筆.*/\1/')
[ "$listed" -ge 4 ] || fail "the table has $listed listed rows"
[ "$otc" -ge 1 ] || fail "the table has $otc OTC rows"
[ "$shown" -eq $((listed + otc)) ] || fail "$shown rows shown of $listed listed and $otc OTC"
ls "$data/JP/"*.TBX >/dev/null 2>&1 || fail "no listed result file of the range in JP"
ls "$data/JP/"*.TBO >/dev/null 2>&1 || fail "no OTC result file of the range in JP"
stop "the table"
echo "three institutional investors table: $listed listed and $otc OTC rows"
