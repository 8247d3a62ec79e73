#!/usr/bin/env bash
# A trading day without growth or loss (a measurement, not a test): the
# headless terminal against the test quote server for a given time and
# scenario, the server recording what it sends. The terminal's resident size
# is sampled every --sample seconds (a minute); at the end the terminal is
# stopped the orderly way and the stock trades the server sent (listed, OTC,
# warrants: its recording) are compared with the ticks in the day's tick
# files (through tickdump). It prints the growth per hour after the first
# sample and the ticks missing.
#
#   bench/soak.sh [--minutes N] [--scenario NAME] [--sample SECONDS] [--universe small|full]
#                 [--services all] [-- SERVER ARGS...]
#
# The default is the full-day scenario (the whole simulated day at --speed
# max, the run command's full universe), for at most 60 minutes: it ends
# when the server has played the day. flood: --scenario flood --universe small.
#
# --services all (or alarms, or reports alone) runs the day with the background services on beside the
# kernels: the alarm kernel over 300 built-in conditions (200 "成交價高於" 10
# on the most traded listed stocks, which each fire once at the stock's first
# trade, and 100 "成交價高於" 100000 on others, which never fire), the news
# kernel on the day's headlines, and the trade-report receiver on the demo
# account's reports; at the end it counts the fired alarms in the day's
# message log, the stored headlines and the received reports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/src/app/twquote
server=$top/build/tools/quoteserver/quoteserver
tickdump=$top/build/tools/tickdump/tickdump
mkalarmset=$top/build/src/app/mkalarmset
services=""
minutes=60
scenario=full-day
sample=60
universe=full
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --scenario) scenario=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --universe) universe=$2; shift 2 ;;
    --services) services=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--minutes N] [--scenario NAME] [--sample SECONDS] [--universe small|full] [--services all] [-- SERVER ARGS...]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] && [ -x "$server" ] && [ -x "$tickdump" ] || { echo "build first (scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
server_pid=""
program=""
cleanup() {
  for p in $program $server_pid; do kill "$p" 2>/dev/null || true; done
  for p in $program $server_pid; do wait "$p" 2>/dev/null || true; done
  [ -n "${SOAK_KEEP:-}" ] && cp -r "$work" "$SOAK_KEEP"; rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "soak: $1" >&2; [ -e "$work/server.log" ] && tail -n 5 "$work/server.log" >&2; exit 1; }
. "$top/tests/app/session_lib.sh"

# The flood scenario pushes no name table: a first run of the ordinary
# scenario brings it into the data root.
data=$work/data
mkdir -p "$data"
ln -sfn "$top/build/SCREEN" "$data/SCREEN"
extra_config=""
config() { printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n%s' "$address" "$extra_config" >"$data/CONFIG.DAT"; }
run_program() {
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    "$bin" --headless --data "$data" >"$work/out" 2>&1 &
  program=$!
}
stop_program() {
  kill -TERM "$program"
  wait "$program" || fail "the terminal ended with $?"
  program=""
}
if [ "$scenario" = flood ]; then
  start_server "$server" --scenario tcp-realtime --universe "$universe" --interval 20
  config
  run_program
  wait_for 300 traced "[C_Quote_Data]vInitial" || fail "the first start did not open the quote main screen"
  stop_program
  kill "$server_pid" 2>/dev/null || true; wait "$server_pid" || true; server_pid=""
  rm -rf "$data/TICK"
fi

service_args=()
case "$services" in "" | all | alarms | reports | news) ;; *) echo "soak: --services all|alarms|reports|news" >&2; exit 2 ;; esac
on() { [ "$services" = all ] || [ "$services" = "$1" ]; }
if on reports; then
  export TWQUOTE_DEAL_PORT=$((RANDOM % 20000 + 20000))
  service_args=(--trade-reports 1234 --trade-report-port "$TWQUOTE_DEAL_PORT")
  extra_config=$(printf 'USED_DEAL=Y\r\nIPX_DEAL=Y\r\nAUTO_READ_DEAL=Y\r\n')
  mkdir -p "$data/FFFFFFFF"
  printf '\001\000%s' 00001234 >"$data/FFFFFFFF/ACCOUNT.SAV"
  echo "soak: services: the trade-report receiver (port $TWQUOTE_DEAL_PORT)"
fi
if on alarms; then
  [ -x "$mkalarmset" ] || { echo "build first (scripts/build.sh)" >&2; exit 2; }
  command -v sqlite3 >/dev/null || { echo "soak: --services all counts the alarms with sqlite3" >&2; exit 2; }
  mkdir -p "$data/UserAlam"
  # The listed stocks by an ordinary day's volume, priced above 15 (their
  # limits keep them above 10 all day).
  "$server" --universe "$universe" --list-stocks | awk '$1 == "STK" && $3 > 1500 { print $4, $2 }' |
    sort -k1,1nr -k2,2 | awk '{ print $2 }' >"$work/stocks"
  head -n 200 "$work/stocks" >"$work/alarm.fire"
  sed -n 201,300p "$work/stocks" >"$work/alarm.never"
  [ "$(wc -l <"$work/alarm.never")" = 100 ] || { echo "soak: --services all needs the full universe (300 listed stocks)" >&2; exit 2; }
  n=0
  while read -r code; do
    n=$((n + 1)); "$mkalarmset" "$data" "$(printf 'A%03d' "$n")" "成交價高於" 10 "0$code" || fail "mkalarmset failed"
  done <"$work/alarm.fire"
  while read -r code; do
    n=$((n + 1)); "$mkalarmset" "$data" "$(printf 'A%03d' "$n")" "成交價高於" 100000 "0$code" || fail "mkalarmset failed"
  done <"$work/alarm.never"
  echo "soak: services: the alarm kernel over 300 conditions"
fi
start_server "$server" --scenario "$scenario" --universe "$universe" --record "$work/day.rec" "${service_args[@]}" "$@"
config
run_program
wait_for 300 traced "[C_Quote_Data]vInitial" || fail "the quote main screen did not open"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$program/status"; }
t0=$(date +%s)
first=""
samples=()
while :; do
  sleep "$sample"
  kill -0 "$program" 2>/dev/null || fail "the terminal ended during the run"
  now=$(( $(date +%s) - t0 ))
  kb=$(rss)
  samples+=("$now $kb")
  printf 'soak: %5d s  %8d kB\n' "$now" "$kb"
  [ -z "$first" ] && first="$now $kb"
  grep -qF -- "-> full day played" "$work/server.log" && break
  [ "$now" -ge $(( minutes * 60 )) ] && break
done
last=${samples[-1]}
played=$(grep -oE -- "-> full day played \([0-9]+ packets\)" "$work/server.log" | grep -oE "[0-9]+" || true)

# The server stops sending first; the terminal reads what reached it up to
# the disconnect, files it and saves at its end.
kill "$server_pid" 2>/dev/null || true; wait "$server_pid" || true; server_pid=""
wait_for 120 traced "通知AP，目前與LTS連線中斷" || fail "the terminal did not see the server go"
stop_program

sent=$("$server" --count-trades "$work/day.rec") || fail "the recording does not read"
missing_total=0
report=""
for market in STK OTC SUBS; do
  n=$(awk -v m="$market" '$1 == m { print $2 }' <<<"$sent")
  stored=0
  while IFS= read -r -d '' f; do
    c=$("$tickdump" "$f" | awk '/^  key / { for (i = 1; i <= NF; ++i) if ($i == "count") { split($(i + 1), a, "/"); s += a[1] } } END { print s + 0 }')
    stored=$(( stored + c ))
  done < <(find "$data" -ipath "*/tick/*" -type f -iname "$market" -print0)
  missing=$(( n > stored ? n - stored : 0 ))
  missing_total=$(( missing_total + missing ))
  report+="$market sent $n stored $stored missing $missing; "
done
read -r s0 k0 <<<"$first"
read -r s1 k1 <<<"$last"
awk -v s0="$s0" -v k0="$k0" -v s1="$s1" -v k1="$k1" -v sc="$scenario" -v u="$universe" -v p="${played:-}" 'BEGIN {
  h = (s1 - s0) / 3600
  printf "soak: %s (%s universe)%s, %.0f s: resident %.1f MB at %d s, %.1f MB at %d s", sc, u, p != "" ? ", " p " packets" : "", s1, k0 / 1024, s0, k1 / 1024, s1
  if (h > 0) printf ", growth %.1f%% (%.1f MB an hour)", 100 * (k1 - k0) / k0, (k1 - k0) / 1024 / h
  printf "\n" }'
echo "soak: ticks: ${report}missing in all $missing_total"
# The program's folders are found whatever the case of their names.
if on alarms; then
  am=$(find "$data" -maxdepth 3 -ipath '*/UserAlam/LOG/*.AM' 2>/dev/null | head -n 1 || true)
  if [ -n "$am" ]; then
    sqlite3 "file:$am?mode=ro" "SELECT StockId, count(*) FROM Message GROUP BY StockId" | tr '|' ' ' >"$work/fired"
  else
    : >"$work/fired"
  fi
  awk -v fire="$work/alarm.fire" -v never="$work/alarm.never" '
    BEGIN { while ((getline c < fire) > 0) want[c] = 1; while ((getline c < never) > 0) no[c] = 1 }
    { got[$1] = $2 }
    END {
      for (c in want) { if (got[c] == 1) once++; else if (got[c] + 0 == 0) missed++; else more++ }
      for (c in no) if (got[c] + 0 > 0) wrong++
      printf "soak: alarms: %d of %d fired once, %d never fired, %d fired more than once; %d of the 100 that cannot hold fired\n", once, length(want), missed, more, wrong + 0 }' "$work/fired"
fi
if [ -n "$services" ]; then
  news=0
  while IFS= read -r -d '' f; do
    news=$(( news + $(sqlite3 "file:$f?mode=ro" 'SELECT count(*) FROM RtNews' 2>/dev/null || echo 0) ))
  done < <(find "$data" -maxdepth 2 -ipath '*/NEWS/*.N' -print0)
  served=$(grep -c -- "-> news headline" "$work/server.log" || true)
  [ -n "$served" ] || served=0
  deals=$(grep -oE -- "\(deal [0-9]+\)" "$work/server.log" | tail -n 1 | grep -oE "[0-9]+" || echo 0)
  logged=0
  while IFS= read -r -d '' f; do logged=$(( logged + $(stat -c %s "$f") / 132 )); done < <(find "$data" -maxdepth 2 -ipath '*/TDLOG/*.LOG' -print0)
  echo "soak: news: $served headline pushes served, $news items stored; trade reports: $deals deals sent, $logged records in the day log"
fi
