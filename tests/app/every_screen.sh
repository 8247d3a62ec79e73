#!/usr/bin/env bash
# Every numbered screen from the quote main screen 144, headless against the
# test quote server's small universe over the history mkhistory writes: the
# rows of every_screen.tsv (code, group, the keys from 144, the trace that
# marks the screen, a text it must show, the keys that leave it, the code it
# returns to, the keys from there back to 144, pending). The rows of a group
# run in one start of the program, their keys one after the other; the
# trace's "[keys]" lines cut it into each row's stretch. A row fails when its
# screen is not marked, lacks its text, shows "此功能尚未開放", traces
# "not built yet" or an exception, or its keys out land elsewhere than its
# code. A pending row is printed with its reason and skipped.
# TQ_EVERY_SIZE=WxH runs the screens on a window of that size, with the
# drawn-text check on (TWQUOTE_INK_CHECK): every "[ink]" finding of the run
# fails it unless every_screen.allow lets it (code, sizes, a regular
# expression on the finding, the reason). The check judges a screen when a
# key is taken on it and when it is left: a row whose screen it never
# judged after its mark fails.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
table=${4:-$(dirname "$0")/every_screen.tsv}
allow=${TQ_EVERY_ALLOW:-$(dirname "$0")/every_screen.allow}
sizes=${TQ_EVERY_SIZE:-}
market=${TQ_EVERY_MARKET:-small}
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

# The history each size starts from.
history_args=(--universe "$market" --days 150 --minute-days 1)
history_root "${history_args[@]}"
if [ "$market" = full ]; then
  # The full market of the run command with its day played to after the
  # close: the day's longest names and figures, standing still.
  start_server "$server" --scenario tcp-realtime --universe full --start 13:50 --rate 0.1 \
    --trade-reports 1234,5678 || fail "the test server did not start"
  # The quote main screen's first list is the full market's, not the four of the small one.
  listed="RE:vInitial商品\[[0-9]+\]筆"
else
  start_server "$server" --scenario tcp-realtime --universe small --interval 20 --start 10:00 \
    --trade-reports 1234,5678 || fail "the test server did not start"
  listed="vInitial商品[4]筆"
fi

# TQ_EVERY_SIZE may name several sizes ("800x600 1024x768"): they run one
# after the other against the one server, each from the one history.
every_size() {
size=$1
# Each size starts from the history alone: what the screens saved at the
# size before (a screen's mode, a list, a layout) would change where its
# keys lead. The used root goes in the background, as the cleanup's does.
if [ -n "${sized_before:-}" ]; then
  mv "$data" "$work/used.$size"
  setsid rm -rf "$work/used.$size" </dev/null >/dev/null 2>&1 &
  history_root "${history_args[@]}"
fi
sized_before=1

# The settings of a group's starts: the trade reports need their switches;
# every screen fills the whole monitor, never a part of it. A window fits
# down to the largest standard size its monitor holds, which is 1024x768 at
# most: the largest size is a full-screen start, which takes the monitor's
# size.
full_screen=()
[ "$size" != 1280x1024 ] || full_screen=(ISFULLSCREEN=Y)
group_config() {
  case $1 in
    trade) program_data ISAUTOSPLIT=N USED_DEAL=Y INQUIRE_DEAL=Y INQUIRE_CASH=Y INQUIRE_GHR=Y NONPASSWORD=Y "${full_screen[@]}" ;;
    *) program_data ISAUTOSPLIT=N "${full_screen[@]}" ;;
  esac
}

# start KEYS: the program with its cell dumps in $work/cells.*.
start() {
  keep_trace
  rm -f "$work/trace" "$work/log" "$work"/cells.*
  local sized=()
  # A window fills the monitor: the monitor a frame larger than the window;
  # a full screen is the monitor.
  if [ "${#full_screen[@]}" -gt 0 ]; then
    sized=(--monitors "$size")
  elif [ -n "$size" ]; then
    sized=(--monitors "$((${size%x*} + 8))x$((${size#*x} + 40))")
  fi
  TWQUOTE_CELL_DUMP="$work/cells" TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" \
    TWQUOTE_INK_CHECK=${size:+1} TWQUOTE_DDE="$work/dde.sock" "$bin" --headless "${sized[@]}" --data "$data" \
    --frame-dump "$work/frames" --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
}
stop() {
  kill -TERM "$program_pid" 2>/dev/null || true
  if ! ended_within 120 "$program_pid"; then
    program_pid=""
    log
    fail "twquote did not end after TERM after $1"
  fi
  program_pid=""
  [ "$ended" = 0 ] || fail "twquote ended with $ended after $1"
}

# The first start restarts its cycle on the server's name table; the later
# ones open 144 on the listed grid of the second cycle: 台泥, 鴻海, 台積電, 長榮.
group_config ""
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[" || fail "the first start did not reach the quote main screen"
# The screen drew at the size asked for (the trace of its surfaces names it).
if [ -n "$size" ]; then
  log
  grep -qF "==>  (${size%x*} x ${size#*x})" "$work/log" ||
    fail "the screen is not ${size%x*} x ${size#*x}: $(grep -F "==>" "$work/log" | head -n 1)"
fi
stop "the first start"


# The rows, without comments; the mark of each code is its first row's.
declare -A mark=([101]="[menu] 主選單 ->" [102]="[menu] 主選單 ->")
rows=()
while IFS=$'\t' read -r code group keys entry text out back_to back pending; do
  [[ -z $code || $code == \#* ]] && continue
  [ "$text" != "vInitial商品[4]筆" ] || text=$listed
  # "SMALL||FULL": the text each market shows.
  if [[ $text == *"||"* ]]; then
    if [ "$market" = full ]; then text=${text#*||}; else text=${text%%||*}; fi
  fi
  rows+=("$code"$'\t'"$group"$'\t'"$keys"$'\t'"$entry"$'\t'"$text"$'\t'"$out"$'\t'"$back_to"$'\t'"$back"$'\t'"$pending")
  [ "$pending" != "-" ] || [ -n "${mark[$code]:-}" ] || mark[$code]=$entry
done <"$table"
[ "${#rows[@]}" -gt 0 ] || fail "no rows in $table"

results=""
bad=0
declare -A seen_group=()
groups=()
for r in "${rows[@]}"; do
  IFS=$'\t' read -r code group _ _ _ _ _ _ pending <<<"$r"
  if [ "$pending" != "-" ]; then
    results+="$code: pending: $pending"$'\n'
    continue
  fi
  # TQ_EVERY_GROUPS="a b": only those groups (while writing rows).
  [ -z "${TQ_EVERY_GROUPS:-}" ] || [[ " $TQ_EVERY_GROUPS " == *" $group "* ]] || continue
  [ -n "${seen_group[$group]:-}" ] || { seen_group[$group]=1; groups+=("$group"); }
done

# first FROM TO TEXT: the first line in FROM..TO-1 of the log holding TEXT
# ("RE:" and an extended regular expression: a line matching it).
first() {
  local re=0 text=$3
  if [[ $text == RE:* ]]; then re=1; text=${text#RE:}; fi
  # The text through the environment: awk -v would take its backslashes as escapes.
  TQ_TEXT=$text awk -v from="$1" -v to="$2" -v re="$re" 'BEGIN { text = ENVIRON["TQ_TEXT"] }
    NR >= from && NR < to && (re ? $0 ~ text : index($0, text)) { print NR; found = 1; exit }
    END { exit !found }' "$work/log"
}
# dumped TEXT: a cell dump of the run shows TEXT (or matches "RE:" TEXT).
dumped() {
  local how=-F text=$1
  if [[ $text == RE:* ]]; then how=-E; text=${text#RE:}; fi
  cat "$work"/cells.* 2>/dev/null | iconv -f CP950 -t UTF-8 -c | grep -q $how -- "$text"
}

for g in "${groups[@]}"; do
  # The group's keys and, per row, the number of its first key of each part.
  keys=""
  n=0
  group_rows=()
  for r in "${rows[@]}"; do
    IFS=$'\t' read -r code group k entry text out back_to back pending <<<"$r"
    [ "$group" = "$g" ] && [ "$pending" = "-" ] || continue
    [ "$k" = "-" ] && k=""
    [ "$out" = "-" ] && out=""
    [ "$back" = "-" ] && back=""
    # "THEN" in the keys: the screen's mark comes after the keys before it,
    # the keys after it work the open screen (a market and a date range).
    pre=$k post=""
    if [[ ,$k, == *,THEN,* ]]; then
      pre=,$k,
      post=${pre#*,THEN,}
      pre=${pre%%,THEN,*}
      pre=${pre#,} post=${post%,}
      k=$pre${post:+,$post}
    fi
    a=$((n + 1))
    n=$((n + $(key_count "$pre")))
    m=$((n >= a ? n : a))
    n=$((n + $(key_count "$post")))
    c=$((n + 1))
    n=$((n + $(key_count "$out")))
    d=$n
    n=$((n + $(key_count "$back")))
    # The pauses scaled as the script's own waits are.
    k=$(awk -v f="$wait_factor" 'BEGIN { RS = ","; ORS = "" }
      { sub(/\n$/, ""); if ($0 ~ /^WAIT:[0-9]+$/) $0 = "WAIT:" int(substr($0, 6) * f)
        printf "%s%s", (NR > 1 ? "," : ""), $0 }' <<<"$k")
    keys+="$k,$out${back:+,$back},"
    group_rows+=("$a $m $c $d"$'\t'"$r")
  done
  group_config "$g"
  rm -f "$data"/SYSTEM/*/NQUOSCRN.SET
  start "${keys%,}"
  taken() { log; [ "$(grep -cF "[keys]" "$work/log")" -ge "$n" ]; }
  wait_for 600 taken || { log; fail "group $g: the program took $(grep -cF "[keys]" "$work/log") of its $n keys"; }
  # The last key's screen opens after the key is taken, which on a loaded
  # machine can take longer than the settling: the program tells when a
  # screen waits for a key again with the script done. A group whose last
  # screen never waits again is told by its rows.
  wait_for 120 traced "[keys-end]" || true
  settle 3
  stop "the group $g"
  log
  # TQ_EVERY_KEEP=DIR: each group's trace and frames kept there (to look at a finding).
  if [ -n "${TQ_EVERY_KEEP:-}" ]; then
    # (under a folder per size when several run)
    keep=$TQ_EVERY_KEEP/$g
    [ "$size" = "$sizes" ] || keep=$TQ_EVERY_KEEP/$size/$g
    mkdir -p "$keep"
    cp "$work/log" "$keep/log"
    cp -r "$work/frames/." "$keep/" 2>/dev/null || true
  fi
  rm -rf "$work/frames" && mkdir -p "$work/frames"
  grep -qF "[keys] unknown key name" "$work/log" && fail "group $g: $(grep -F "[keys] unknown key name" "$work/log" | head -n 3)"
  mapfile -t keyline < <(grep -nF "[keys]" "$work/log" | cut -d: -f1)
  last=$(($(wc -l <"$work/log") + 1))
  # line K: the line of the K-th key taken (the end of the log past the last).
  line() { if [ "$1" -le "${#keyline[@]}" ]; then echo "${keyline[$(($1 - 1))]}"; else echo "$last"; fi; }
  for gr in "${group_rows[@]}"; do
    read -r a m c d <<<"${gr%%$'\t'*}"
    IFS=$'\t' read -r code _ _ entry text _ back_to _ _ <<<"${gr#*$'\t'}"
    from=$(line "$a")
    to=$(line $((c + 1)))
    row="$code ($g)"
    # The drawn-text findings told in the row's stretch (those before the
    # group's first key in the first row's) are the screen's that was on top
    # when their text was drawn, as the trace names it.
    [ "$a" -gt 1 ] || from=1
    sed -n "${from},$((to - 1))p" "$work/log" | grep -F "[ink] " |
      sed "s/^.*\[ink\] screen [0-9]* code \([0-9]*\): /\1\t/" >>"$work/ink" || true
    # TQ_EVERY_SHOW=1: each row's stretch of the trace, to write a new row.
    [ -n "${TQ_EVERY_SHOW:-}" ] && { echo "--- $row"; sed -n "${from},$((to - 1))p" "$work/log" | head -n 60 | grep -vE "TickCount|TickFile|NewsMarquee|pNewItem|CFileManager" | cut -c20-200 || true; }
    # The screen's mark comes after the last of the keys that reach it.
    if ! at=$(first "$(line "$m")" "$to" "$entry"); then
      results+="$row: not opened: no \"$entry\""$'\n'
      bad=1
      continue
    fi
    for shame in "此功能尚未開放" "not built yet" "[Exception]"; do
      if f=$(first "$from" "$to" "$shame"); then
        results+="$row: $(sed -n "${f}p" "$work/log" | cut -c1-160)"$'\n'
        bad=1
      fi
    done
    # With the drawn-text check on, it judges what a screen shows when a key
    # is taken on it or when it is left, whatever its hold: the row's screen
    # was judged after its mark (under whatever code is on top: a screen
    # opened within another's loop keeps its code), or it left before the
    # check could see it.
    # A screen left before it took a key is judged when the next screen first
    # draws, which on a loaded machine can come after the next row's first
    # key: the first judgement past the stretch then names the row's code.
    if [ -n "$size" ] && ! first "$at" "$to" "[ink-judged] screen " >/dev/null &&
      ! { j=$(first "$to" "$last" "[ink-judged] screen ") && sed -n "${j}p" "$work/log" | grep -qE "\[ink-judged\] screen [0-9]+ code ${code%%+*}([^0-9]|$)"; }; then
      results+="$row: its screen was never judged by the drawn-text check (marked on line $at, the stretch ends on $to;$(sed -n "${from},$((to - 1))p" "$work/log" | grep -nF -e "[ink-judged]" -e "[keys]" | tail -n 6 | cut -c1-90 | tr '\n' ';'))"$'\n'
      bad=1
    fi
    if [ "$text" != "-" ] && ! first "$at" "$to" "$text" >/dev/null && ! dumped "$text"; then
      results+="$row: shows no \"$text\""$'\n'
      bad=1
    fi
    # Where the keys out led: the first mark of a code after the last of them.
    out_at=$(line "$d")
    best=""
    # A menu or box traces its mark when it takes the keys out: the landing
    # is looked for after that line.
    after=$out_at
    if own=$(first $((out_at + 1)) "$(line $((d + 1)))" "$entry"); then after=$own; fi
    for m in "${!mark[@]}"; do
      l=$(first $((after + 1)) "$last" "${mark[$m]}") || continue
      if [ -z "$best" ] || [ "$l" -lt "${best#* }" ]; then best="$m $l"; fi
    done
    landed=${best% *}
    if [ -z "$best" ]; then
      results+="$row: its keys out led to no screen"$'\n'
      bad=1
    elif [ "${mark[$landed]}" != "${mark[$back_to]}" ]; then
      results+="$row: back to $landed, not $back_to"$'\n'
      bad=1
    else
      results+="$row: ok, back to $back_to"$'\n'
    fi
  done
done

printf '%s' "$results"
# A size that fails is told and the next still runs: the run fails at the end.
if [ "$bad" != 0 ]; then
  echo "every screen at ${size:-the default size}: a screen did not open, show its text or return"
  failed+=("${size:-default}: a screen did not open, show its text or return")
fi
# allowed FINDING: the allow list lets it at this size.
allowed() {
  local code=${1%%$'\t'*}
  while IFS=$'\t' read -r acode asizes are _; do
    [[ -z $acode || $acode == \#* ]] && continue
    [ "$acode" = "$code" ] || [ "$acode" = "*" ] || [[ ",$acode," == *",$code,"* ]] || continue
    [ "$asizes" = "*" ] || [[ ",$asizes," == *",$size,"* ]] || continue
    # GNU grep's extended expressions take back-references (\1): a pattern
    # can ask for the line to end where the text's ink ends.
    grep -qE -- "$are" <<<"${1#*$'\t'}" && return 0
  done <"$allow"
  return 1
}
if [ -n "$size" ]; then
  ink_bad=0
  n_ink=0
  n_allowed=0
  while IFS= read -r finding; do
    n_ink=$((n_ink + 1))
    if allowed "$finding"; then
      n_allowed=$((n_allowed + 1))
    else
      echo "ink at $size: ${finding%%$'\t'*}: ${finding#*$'\t'}"
      ink_bad=1
    fi
  done < <(sort -u "$work/ink" 2>/dev/null)
  rm -f "$work/ink"
  echo "drawn-text findings at $size: $n_ink, allowed $n_allowed"
  # Under a sanitizer the screens draw several times slower, and the check
  # catches frames half drawn: their findings are said, not failed.
  if [ "$ink_bad" != 0 ] && [ -n "${TQ_SANITIZER:-}" ]; then
    echo "every screen: under the $TQ_SANITIZER sanitizer the findings above are said, not failed"
  elif [ "$ink_bad" != 0 ]; then
    failed+=("$size: a screen drew text over text, a line or its edge")
  fi
fi
}

failed=()
if [ -z "$sizes" ]; then
  every_size ""
else
  for s in $sizes; do every_size "$s"; done
fi
[ "${#failed[@]}" = 0 ] || fail "$(printf '%s; ' "${failed[@]}")"
echo "every screen: ok"
