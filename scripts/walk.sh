#!/usr/bin/env bash
# A walk of the numbered screens in a real window, for looking at them: a
# private X server (Xvfb), the test quote server on the full market, and
# twquote in window mode, fed the keys of tests/app/every_screen.tsv's rows
# (of the GROUPs named, all groups without one) one group per start. Each
# row's entry keys are followed by a pause; once the row's keys are taken
# and its mark traced, the screen is given a moment to settle and the
# window is photographed. Written under OUTDIR per row:
#   <code>[-<suffix>].png    the window (144+C_N -> 144-C_N.png)
#   <code>[-<suffix>].trace  the row's stretch of the trace (UTF-8)
#   <code>[-<suffix>].cells.<block>  the quote blocks' cell dumps of that
#                            moment (UTF-8)
#   walk-<groups>.txt        a line per row: mark seen in its stretch or
#                            not, the server's market clock at the shot
# Usage: scripts/walk.sh OUTDIR [GROUP...]
# Needs build/ with twquote, quoteserver and mkhistory built, and xvfb,
# xdotool and imagemagick (scripts/install-deps.sh). Settings (environment):
#   TQ_WALK_HISTORY  the full market's history, written once by mkhistory
#                    and reused (default build/walk-history); each walk
#                    works on a copy of it
#   TQ_WALK_WORK     the walk's work folder, kept after the walk for the
#                    sources of the numbers (data/, server.log, trace; the
#                    next walk of the same OUTDIR replaces it; default
#                    OUTDIR/work); a walk never shares it with another
#                    running one
#   TQ_WALK_CODES    "142 149 144+G": only these rows of the groups
#   TQ_WALK_HOLD     milliseconds each screen is held (default 9000)
#   TQ_WALK_SETTLE   seconds after the row's keys before the shot (default 4)
#   TQ_WALK_FIRST_HOLD   seconds the first start stays on 144 (default 0)
#   TQ_WALK_START_AFTER  seconds the market runs between the first start
#                    and the walk's (default 0)
#   TQ_WALK_SCREEN   the private X screen (default 1024x768x24). The
#                    program's window is the largest of 1024 x 768, 800 x 600
#                    and 640 x 480 that fits the screen less 8 x 40 (its
#                    frame): 1024x768x24 gives an 800 x 600 window,
#                    1280x1024x24 a 1024 x 768 one, 800x600x24 a 640 x 480 one
#   TQ_WALK_AUTOSPLIT  CONFIG.DAT's ISAUTOSPLIT (default N: the screen is one
#                    whole-monitor screen, its window as above); with Y a
#                    screen of twice 640 x 480 or more each way is cut into
#                    part screens of 640 x 480 (1280x1024x24 into four) and
#                    no window is photographed whole
#   TQ_WALK_SERVER_ARGS  the server's clock and more switches (default
#                    "--start 10:00": a market clock apart from the
#                    machine's; "" plays the day's clock)
# Walks may run at once: each has its own work folder, X server, server
# address and shared-memory scope (TWQUOTE_SHARED_SCOPE, from
# tests/app/session_lib.sh), so their programs never join each other.
# A tool for looking, not a test: it fails only when it cannot run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: scripts/walk.sh OUTDIR [GROUP...]" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
shift
want_groups=" $* "
bin=$top/build/src/app/twquote
server=$top/build/tools/quoteserver/quoteserver
mkhistory=$top/build/tools/mkhistory/mkhistory
table=$top/tests/app/every_screen.tsv
history=${TQ_WALK_HISTORY:-$top/build/walk-history}
work=${TQ_WALK_WORK:-$out/work}
hold=${TQ_WALK_HOLD:-9000}
settle_s=${TQ_WALK_SETTLE:-4}
for f in "$bin" "$server" "$mkhistory"; do
  [ -x "$f" ] || { echo "walk: $f is not built" >&2; exit 1; }
done
[ -d "$top/build/SCREEN" ] || { echo "walk: build/SCREEN is missing (build the target tq_fonts)" >&2; exit 1; }
for c in Xvfb xdotool import convert iconv; do
  command -v "$c" >/dev/null || { echo "walk: $c is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# One walk a work folder: a second one on it stops before it touches it.
mkdir -p "$(dirname "$work")"
exec {work_lock}>"$work.lock"
flock -n "$work_lock" || { echo "walk: another walk works in $work (give TQ_WALK_WORK or another OUTDIR)" >&2; exit 1; }
xvfb_pid=""
server_pid=""
program_pid=""
fail() {
  echo "walk: $1" >&2
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 20 >&2
  exit 1
}
. "$top/tests/app/session_lib.sh"
cleanup() {
  local p
  for p in "$program_pid" "$server_pid" "$xvfb_pid"; do
    [ -n "$p" ] || continue
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
}
trap cleanup EXIT

# The history: written once, then reused; the walk's data is a copy. Walks
# started at once: the first writes it, the others wait for it.
mkdir -p "$(dirname "$history")"
exec {history_lock}>"$history.lock"
flock "$history_lock"
if [ ! -e "$history/.complete" ]; then
  echo "walk: writing the full market's history into $history (once)"
  rm -rf "$history"
  mkdir -p "$history"
  "$mkhistory" --data "$history" --universe full >"$history/.mkhistory.log" 2>&1 ||
    fail "mkhistory failed: $(tail -c 600 "$history/.mkhistory.log")"
  touch "$history/.complete"
fi
# Shared while the copy is made: no walk rewrites it meanwhile.
flock -s "$history_lock"
rm -rf "$work"
mkdir -p "$work"
data=$work/data
cp -a "$history" "$data"
rm -f "$data/.complete" "$data/.mkhistory.log"
flock -u "$history_lock"
[ -e "$data/SCREEN" ] || ln -sfn "$top/build/SCREEN" "$data/SCREEN"

# The server on a loopback address of its own, on the full market's clock.
# shellcheck disable=SC2086 # the extra switches are words
start_server "$server" --scenario tcp-realtime --universe full --trade-reports 1234,5678 \
  ${TQ_WALK_SERVER_ARGS---start 10:00}
server_t0=$(date +%s)
config() {
  {
    printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\nISAUTOSPLIT=%s\r\n' "$address" "${TQ_WALK_AUTOSPLIT:-N}"
    case $1 in
      trade) printf '%s\r\n' USED_DEAL=Y INQUIRE_DEAL=Y INQUIRE_CASH=Y INQUIRE_GHR=Y NONPASSWORD=Y ;;
    esac
  } >"$data/CONFIG.DAT"
}

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 "${TQ_WALK_SCREEN:-1024x768x24}" -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
# The private X server has no session bus.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
export TWQUOTE_BUGOUT=$work/nobody TWQUOTE_DDE=$work/dde.sock
export TWQUOTE_DEAL_PORT=$((20000 + RANDOM % 20000))

# start MODE KEYS: the program, its trace in $work/trace, cells in $work/cells.*.
start() {
  rm -f "$work/trace" "$work/log" "$work"/cells.*
  TWQUOTE_CELL_DUMP="$work/cells" TWQUOTE_TRACE_FILE="$work/trace" \
    "$bin" --display "$1" --data "$data" --keys "$2" >"$work/out" 2>&1 &
  program_pid=$!
}
stop() {
  kill -TERM "$program_pid" 2>/dev/null || true
  ended_within 120 "$program_pid" || echo "walk: twquote did not end after TERM ($1)" >&2
  program_pid=""
}

# The first start takes the server's name table and is let go; the walk
# starts after it, as the scripted runs do.
config ""
start headless ""
running() { kill -0 "$program_pid" 2>/dev/null || fail "twquote ended: $(tail -n 3 "$work/out")"; }
first_up() { running && traced "[C_Quote_Data]vInitial商品["; }
wait_for 300 first_up || fail "the first start did not reach the quote main screen"
sleep "${TQ_WALK_FIRST_HOLD:-0}"
stop "the first start"
sleep "${TQ_WALK_START_AFTER:-0}"

# The server's market clock now: its log's "clock from HH:MM at speed N"
# and the seconds since it started (a paced clock; "?" for another).
server_clock() {
  local l
  l=$(grep -m1 -aoE '^clock from [0-9]+:[0-9]+ at speed [0-9.]+' "$work/server.log") || { echo "?"; return; }
  awk -v l="$l" -v t0="$server_t0" -v now="$(date +%s)" 'BEGIN {
    split(l, w, " "); split(w[3], hm, ":"); s = hm[1] * 3600 + hm[2] * 60 + (now - t0) * w[6]
    printf "%02d:%02d:%02d", int(s / 3600) % 24, int(s / 60) % 60, int(s) % 60 }'
}
shot() {
  local wid geo
  wid=$(xdotool search --onlyvisible --name 'build:' 2>/dev/null | head -n1) || true
  for _ in 1 2 3 4 5; do
    if [ -n "$wid" ] && import -window "$wid" "$1" 2>/dev/null; then return 0; fi
    if import -window root "$1" 2>/dev/null; then return 0; fi
    sleep 0.3
  done
  return 1
}

groups=()
declare -A seen=()
while IFS=$'\t' read -r code group _ _ _ _ _ _ pending; do
  [[ -z $code || $code == \#* ]] && continue
  [ "$pending" = "-" ] || continue
  [ "$want_groups" = "  " ] || [[ $want_groups == *" $group "* ]] || continue
  [ -n "${seen[$group]:-}" ] || { seen[$group]=1; groups+=("$group"); }
done <"$table"
[ ${#groups[@]} -gt 0 ] || fail "no rows of the groups:$want_groups"

list=$out/walk-$(IFS=-; echo "${groups[*]}").txt
: >"$list"
for g in "${groups[@]}"; do
  keys=""
  n=0
  names=() marks=() holds=() firsts=() clocks=()
  while IFS=$'\t' read -r code group k entry _ kout _ back pending; do
    [[ -z $code || $code == \#* ]] && continue
    [ "$group" = "$g" ] && [ "$pending" = "-" ] || continue
    [ -z "${TQ_WALK_CODES:-}" ] || [[ " $TQ_WALK_CODES " == *" $code "* ]] || continue
    [ "$k" = "-" ] && k=""
    [ "$kout" = "-" ] && kout=""
    [ "$back" = "-" ] && back=""
    k=${k//,THEN,/,}
    k=${k%,THEN}
    firsts+=($((n + 1)))
    n=$((n + $(key_count "$k") + 1))
    holds+=("$n")
    n=$((n + $(key_count "$kout") + $(key_count "$back")))
    keys+="${k:+$k,}WAIT:$hold${kout:+,$kout}${back:+,$back},"
    names+=("${code//+/-}")
    marks+=("$entry")
  done <"$table"
  [ ${#names[@]} -gt 0 ] || continue
  config "$g"
  rm -f "$data"/SYSTEM/*/NQUOSCRN.SET
  echo "walk: group $g, ${#names[@]} rows"
  start window "${keys%,}"
  for i in "${!names[@]}"; do
    name=${names[$i]}
    # The row's pause has begun: its keys are all taken.
    keys_taken() { running && log && [ "$(grep -cF "[keys]" "$work/log")" -ge "$1" ]; }
    if ! wait_for 600 keys_taken "${holds[$i]}"; then
      echo "walk: group $g stopped before $name" >&2
      break
    fi
    sleep $((settle_s > 2 ? settle_s - 2 : 0))
    touch "$work/stamp"
    sleep 2
    clock=$(server_clock)
    shot "$out/$name.png" || echo "walk: no screenshot of $name" >&2
    rm -f "$out/$name".cells.*
    for c in "$work"/cells.*; do
      [ -e "$c" ] && [ "$c" -nt "$work/stamp" ] || continue
      iconv -f CP950 -t UTF-8 -c "$c" >"$out/$name.${c##*/}" || true
    done
    clocks[$i]=${clock:-?}
    echo "walk: $name (server clock ${clocks[$i]})"
  done
  keys_taken() { log; [ "$(grep -cF "[keys]" "$work/log")" -ge "$1" ]; }
  wait_for 120 keys_taken "$n" || true
  settle 2
  stop "the group $g"
  log
  cp "$work/log" "$work/trace.$g.txt"
  # Each row's stretch: from its first key to the next row's.
  mapfile -t keyline < <(grep -nF "[keys]" "$work/log" | cut -d: -f1)
  for i in "${!names[@]}"; do
    a=${keyline[$((firsts[i] - 1))]:-}
    [ -n "$a" ] || continue
    if [ $((i + 1)) -lt ${#names[@]} ]; then
      b=${keyline[$((firsts[i + 1] - 1))]:-$(wc -l <"$work/log")}
    else
      b=$(wc -l <"$work/log")
    fi
    sed -n "${a},${b}p" "$work/log" >"$out/${names[$i]}.trace"
  done
  # The list: a mark looked for in the row's whole stretch (some screens
  # trace theirs when they are left).
  for i in "${!names[@]}"; do
    seen_mark="NOT MARKED"
    grep -qF -- "${marks[$i]}" "$out/${names[$i]}.trace" 2>/dev/null && seen_mark=marked
    printf '%s\t%s\tserver clock %s\t%s\n' "${names[$i]}" "$seen_mark" "${clocks[$i]:-?}" "${marks[$i]}" >>"$list"
  done
done
echo "walk: done; pictures in $out, the sources in $work (server.log, data/, trace.<group>.txt)"
