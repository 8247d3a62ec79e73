# Shared by the scripts that run the program against the test quote server.
# Expects $work (a scratch folder) and a fail function.

# needs PROGRAM...: the run fails naming each program it calls that is not
# installed (scripts/install-deps.sh installs every one), before it starts
# anything: a missing program must never read as wrong data.
needs() {
  local p missing=()
  for p in "$@"; do command -v "$p" >/dev/null || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  local what="${missing[*]} not installed: the run calls it (scripts/install-deps.sh installs it)"
  declare -F fail >/dev/null && fail "$what"
  echo "$(basename "$0" .sh | tr _ ' '): $what"
  exit 1
}
# What every run calls through these functions.
needs awk iconv timeout

# A sanitizer build runs the program several times slower: the build sets
# one factor for its scripted runs from its preset (TQ_WAIT_FACTOR, with
# their time limits), and every wait below scales by it.
wait_factor=${TQ_WAIT_FACTOR:-1}
[[ "$wait_factor" =~ ^[1-9][0-9]*$ ]] || wait_factor=1
# The program sends its login again every 5 s until it is answered; over TCP
# the first goes before the link is made and is lost, so that every start of
# a run waited a whole period for the second. The runs' programs send it
# again after 2 s (the link is made within a second, the answer comes within
# the next), times the factor.
export TWQUOTE_LOGIN_RESEND_MS=$((2000 * wait_factor < 5000 ? 2000 * wait_factor : 5000))
# scaled SECONDS: SECONDS times the factor.
scaled() { echo $(( $1 * wait_factor )); }
# settle SECONDS: the pause a screen is given to settle, scaled.
settle() { sleep "$(awk -v s="$1" -v f="$wait_factor" 'BEGIN { print s * f }')"; }

# The run's trading day, taken once, here. The program, the test server and
# mkhistory each take "today" from the local clock, whenever they ask: a run
# that would reach midnight within half its time limit (TQ_TIME_LIMIT, which
# the build sets for its runs; the tools that source this file set none)
# first waits for midnight, so that all of them see this day.
# run_date is yyyy-mm-dd, run_ymd yyyymmdd, run_day the local date's days
# since 1970 (the program's day numbers).
read -r _h _m _s < <(date '+%-H %-M %-S')
_to_midnight=$(( 86400 - _h * 3600 - _m * 60 - _s ))
_limit=${TQ_TIME_LIMIT:-0}
[[ "$_limit" =~ ^[0-9]+$ ]] || _limit=0
if [ "$_to_midnight" -lt $(( _limit / 2 )) ]; then
  echo "$(basename "$0" .sh | tr _ ' '): waits ${_to_midnight} s for midnight, to run within one day"
  sleep $(( _to_midnight + 1 ))
fi
read -r run_date run_ymd < <(date '+%F %Y%m%d')
run_day=$(( $(date -u -d "$run_date" +%s) / 86400 ))
unset _h _m _s _to_midnight _limit

# The run's programs name their shared memory and locks in a scope of their
# own (the process id of the run is unique while it runs), apart from a
# terminal running on the machine and from the other runs.
export TWQUOTE_SHARED_SCOPE="twquote.$(id -u).run$$."

# Every program of the run (the program, the test server, the tools) writes
# a sanitizer's reports into $work/sanitizer.<pid>, not into its output: the
# run reads them at its end (sanitizer_check), whatever the exit codes were.
sanitizer_log=$work/sanitizer
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}log_path=$sanitizer_log"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$sanitizer_log"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$sanitizer_log"
# sanitizer_check: false when a program of the run wrote a sanitizer's
# report; each report's kind and first frame in src/ first, then the head
# of each file. A copy goes to $TQ_SANITIZER_REPORTS when it is set (the
# whole suite's run collects them there).
sanitizer_check() {
  local files=() f
  for f in "$sanitizer_log".*; do [ -s "$f" ] && files+=("$f"); done
  # The undefined-behaviour sanitizer beside the address sanitizer writes to
  # the program's error output: the run's output files in $work.
  for f in "$work"/*; do
    [ -f "$f" ] && [[ "$f" != "$sanitizer_log".* ]] && grep -aqE "^[^ ]+:[0-9]+:[0-9]+: runtime error: " "$f" 2>/dev/null && files+=("$f")
  done
  [ ${#files[@]} -eq 0 ] && return 0
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  echo "$(basename "$0" .sh | tr _ ' '): a sanitizer reported:"
  awk -v top="$top" -f "$top/tests/app/sanitizer_reports.awk" "${files[@]}" | sort | uniq -c | sed 's/^ */  /'
  for f in "${files[@]}"; do
    echo "--- $(basename "$f")"
    head -n 60 "$f"
    if [ -n "${TQ_SANITIZER_REPORTS:-}" ]; then
      mkdir -p "$TQ_SANITIZER_REPORTS"
      cp "$f" "$TQ_SANITIZER_REPORTS/$(basename "$0" .sh).$(basename "$f")" 2>/dev/null || true
    fi
  done
  return 1
}

# pause SECONDS: a read that times out on a pipe nobody writes to, without
# a sleep process per poll (a run polls thousands of times; on two cores the
# forks cost the build beside it more than the waits).
exec {pause_fd}<> <(:)
pause() { read -r -t "$1" -u "$pause_fd" _ || true; }
# wait_for SECONDS COMMAND...: polls the command every 0.2 s, for SECONDS
# times the factor.
# The stand-ins a run's program traces: every trace is kept aside before the
# next start removes it (keep_trace, called by the starts) and the run's end
# (the cleanup of loopback_server.sh) looks through all of them. A trace line
# that names a stand-in (standin_pattern) fails the run unless
# tests/app/standins.allow lets it: a line there is the run's name or "*",
# a tab, and the text the trace line holds. What the test server or mkhistory
# wrote before the program's first line is not the program's.
standin_pattern='not (built|attached|wired|installed|sent)|stand-in|尚未|no .* in this program'
keep_trace() {
  [ -s "$work/trace" ] || return 0
  iconv -f CP950 -t UTF-8 -c "$work/trace" 2>/dev/null | tr -d '\r' |
    awk '/\[程式初始化\] data root / { on = 1 } on' >>"$work/standin.traces" || true
}
standin_check() {
  [ -n "${work:-}" ] && [ -d "$work" ] || return 0
  keep_trace
  [ -s "$work/standin.traces" ] || return 0
  local run allow found
  run=$(basename "$0" .sh)
  allow=$(dirname "${BASH_SOURCE[0]}")/standins.allow
  found=$(grep -aE -- "$standin_pattern" "$work/standin.traces" | sed -E 's/^<[^>]*> //' | LC_ALL=C sort -u |
    awk -F'\t' -v run="$run" -v allow="$allow" '
      BEGIN { while ((getline l < allow) > 0) { if (l ~ /^(#|$)/) continue; split(l, f, "\t")
                                               if (f[1] == run || f[1] == "*") texts[++n] = f[2] } }
      { for (i = 1; i <= n; i++) if (index($0, texts[i])) next; print }')
  [ -z "$found" ] && return 0
  echo "$(basename "$0" .sh | tr _ ' '): the program traced stand-ins that tests/app/standins.allow does not let:"
  printf '%s\n' "$found" | head -n 40 | sed 's/^/  /'
  return 1
}

wait_for() {
  local limit=$(( $1 * wait_factor * 5 )) i
  shift
  for ((i = 0; i < limit; ++i)); do
    "$@" && return 0
    pause 0.2
  done
  return 1
}

# The trace so far in UTF-8 (a file: grep -q must not cut a pipe short).
# With $TQ_TRACELOG (the build sets it for its runs) only what the trace
# gained since the last look is converted, and traced is one process: a run
# looks several times a second at a trace of megabytes.
if [ -n "${TQ_TRACELOG:-}" ] && [ -x "$TQ_TRACELOG" ]; then
  log() { "$TQ_TRACELOG" "$work/trace" "$work/log" 2>/dev/null || true; }
  traced() { "$TQ_TRACELOG" "$work/trace" "$work/log" "$1" 2>/dev/null; }
else
  log() { iconv -f CP950 -t UTF-8 -c "$work/trace" >"$work/log" 2>/dev/null || true; }
  traced() { log; grep -qF -- "$1" "$work/log"; }
fi

# start_server SERVER ARGS...: the test server on an address of its own (all
# of 127/8 is loopback), so that parallel runs keep their fixed ports apart;
# sets $address and $server_pid, its log is $work/server.log.
start_server() {
  local bin=$1
  shift
  for _ in 1 2 3 4 5 6 7 8; do
    address=127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))
    # The last server's log goes first: the new one's truncation happens in
    # the started process, later than the first look for its line.
    rm -f "$work/server.log"
    # The days of the history the script wrote (history_root), when it did.
    "$bin" --address "$address" "$@" ${history_days[@]+"${history_days[@]}"} >"$work/server.log" 2>&1 &
    server_pid=$!
    started() { grep -q "^listening on" "$work/server.log" 2>/dev/null || ! kill -0 "$server_pid" 2>/dev/null; }
    # The full market's server works its universe out before it listens:
    # under a sanitizer on a loaded machine that took over 30 s.
    wait_for 180 started || fail "the test server did not start"
    grep -q "^listening on" "$work/server.log" 2>/dev/null && return 0
    ended_within 30 "$server_pid" || fail "the test server neither listened nor ended"
    server_pid=""
  done
  fail "no loopback address was free for the test server"
}

# free_port: a port of 20000-39999 that no UDP or TCP socket of the machine
# holds now (the caller binds it next; another run may still take it first,
# and a run that binds its own checks the bind).
free_port() {
  local port hex files=() f _
  for f in /proc/net/udp /proc/net/udp6 /proc/net/tcp /proc/net/tcp6; do [ -r "$f" ] && files+=("$f"); done
  for _ in $(seq 50); do
    port=$((RANDOM % 20000 + 20000))
    printf -v hex ':%04X ' "$port"
    grep -qF -- "$hex" "${files[@]}" || { echo "$port"; return 0; }
  done
  return 1
}

# threads PID: what each thread of PID waits in (its name and kernel wait
# channel), then, where gdb may attach, every thread's stack.
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "  thread $(basename "$t") $(cat "$t/comm" 2>/dev/null) in $(cat "$t/wchan" 2>/dev/null)"
  done
  command -v gdb >/dev/null &&
    timeout 60 gdb -p "$1" -batch -ex 'thread apply all bt 25' 2>/dev/null | grep -E '^(Thread |#)' || true
}
# ended_within SECONDS PID: waits for PID (started by this shell and told
# to end) at most SECONDS; true once it ended, its exit code in $ended. One
# still running then has its threads shown and is killed: a program that
# does not end is a fault to report, never a wait without end.
gone() { ! kill -0 "$1" 2>/dev/null; }
ended_within() {
  ended=0
  if ! wait_for "$1" gone "$2"; then
    echo "process $2 ($(cat /proc/"$2"/comm 2>/dev/null)) did not end within $1 s; its threads:"
    threads "$2"
    kill -KILL "$2" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
    return 1
  fi
  wait "$2" || ended=$?
}
# kernels_drained: the program ($program_pid) has decoded every packet it
# received. Asked by SIGUSR1, it traces how many blocks each channel
# listener holds unread; a packet leaves its kernel's receive queue
# ("接收TS的封包 市場別(N)") only once decoded, so the newest report must show
# every such queue empty. A value that stays (a volume read through DDE) is
# no proof: under a sanitizer's pace a kernel's pass can pause for seconds
# with hundreds of packets queued, and they go in only at the program's end.
listener_reports() { log; grep -cF "[Channel] listener loads of" "$work/log" || true; }
kernels_drained() {
  local before
  before=$(listener_reports)
  kill -USR1 "$program_pid" 2>/dev/null || return 1
  reported() { [ "$(listener_reports)" -gt "$before" ]; }
  wait_for 30 reported || fail "SIGUSR1 brought no report of the listener loads"
  awk '/\[Channel\] listener loads of/ { out = cur; cur = ""; next }
       /\[Channel\] listener \[接收TS的封包/ { b = $0; sub(/^.*\] holds \[/, "", b); sub(/\].*$/, "", b); cur = cur " " b }
       END { n = split(out, a, " "); if (n == 0) exit 1; for (i = 1; i <= n; ++i) if (a[i] + 0 > 0) exit 1 }' "$work/log"
}
# stop_server: the test server is told to end and must end.
stop_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  ended_within 60 "$server_pid" || { server_pid=""; fail "the test server did not end"; }
  server_pid=""
}

# key_count KEYS: how many "[keys]" lines the keys give (TEXT: one per character).
key_count() {
  local n=0 k
  IFS=',' read -ra ks <<<"$1"
  for k in "${ks[@]}"; do
    [ -n "$k" ] || continue
    if [[ $k == TEXT:* ]]; then n=$((n + ${#k} - 5)); else n=$((n + 1)); fi
  done
  echo "$n"
}
