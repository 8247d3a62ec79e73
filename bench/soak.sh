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
#                 [-- SERVER ARGS...]
#
# The default is the full-day scenario (the whole simulated day at --speed
# max, the run command's full universe), for at most 60 minutes: it ends
# when the server has played the day. flood: --scenario flood --universe small.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/src/app/twquote
server=$top/build/tools/quoteserver/quoteserver
tickdump=$top/build/tools/tickdump/tickdump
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
    --) shift; break ;;
    *) echo "usage: $0 [--minutes N] [--scenario NAME] [--sample SECONDS] [--universe small|full] [-- SERVER ARGS...]" >&2; exit 2 ;;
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
config() { printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"; }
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

start_server "$server" --scenario "$scenario" --universe "$universe" --record "$work/day.rec" "$@"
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
