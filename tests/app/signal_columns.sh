#!/usr/bin/env bash
# The signal columns on the quote main screen against the test quote server,
# over a data root whose day histories mkhistory wrote: with the derived set
# and the signal columns switched on in CONFIG.DAT, the column dialog adds
# 小合, 收上, M1 and 總合 ('-', END and UP in the offered list, INS, ENTER), and
# the block's cells (TWQUOTE_CELL_DUMP) show their digits for the stocks,
# not the same for all of them. The server's day starts at 10:00, so that
# stocks trade whatever the hour the test runs.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "signal columns: $1"
  [ -e "$work/cells.0" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.0" | head -n 12
  [ -e "$work/log" ] && tail -n 30 "$work/log"
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

# The other column runs' history (history_columns.sh): one full market
# written and packed for the three; the signal columns read its day bars.
history_root --universe full --days 150 --minute-days 2
start_server "$server" --scenario tcp-realtime --universe full --start 10:00 || fail "the test server did not start"
program_data IsPennaflexVersion=Y BullIndexSwitch=Y DayRSVSwitch=Y9 \
  DayM1Switch=Y5 DayM2Switch=Y10 DayM3Switch=Y20 DayM4Switch=Y60 DayM5Switch=Y120

up() { local n=$1 s=""; for _ in $(seq "$n"); do s="$s,UP"; done; echo "$s"; }
# The offered list ends ... 列合 小合 昨合 前合 合變 總合 昨總 總變: 總合 stands
# 2 above its end, then M1 36 and 收上 53, each once the ones before are
# taken, and 小合 5.
keys="-,END$(up 2),INS,END$(up 36),INS,END$(up 53),INS,END$(up 5),INS,ENTER"

# The dump's header and its rows in UTF-8.
cells() { iconv -f CP950 -t UTF-8 -c "$work/cells.0" 2>/dev/null || true; }
# The rows with a price (成交, column 8) and the four signal cells filled.
priced() {
  cells | tail -n +2 | awk -F'\t' '$8 ~ /[0-9]/ && $2 ~ /^[0-4]$/ && $3 ~ /^[01]$/ && $4 ~ /^[01]$/ && $5 ~ /^[0-9]+$/'
}
shown() {
  cells | head -n 1 | grep "^名稱	小合	收上	M1	總合	" >/dev/null || return 1
  [ "$(priced | wc -l)" -ge 5 ] || return 1
  # The averages are served: the stocks do not all stand above them.
  [ "$(priced | awk -F'\t' '{print $3}' | sort -u | tr -d '\n')" = "01" ]
}

TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  TWQUOTE_CELL_DUMP="$work/cells" "$bin" --headless --data "$data" --keys "$keys" >"$work/out" 2>&1 &
program_pid=$!
wait_for 150 shown || fail "the signal columns never showed digits"
kill -TERM "$program_pid"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
sums=$(priced | awk -F'\t' '{print $5}' | sort -u | wc -l)
[ "$sums" -ge 3 ] || fail "總合 takes only $sums values"
echo "signal columns: 小合, 收上, M1 and 總合 show their digits for the stocks ($sums sums)"
