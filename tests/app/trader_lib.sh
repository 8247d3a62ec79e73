# The checks a trader's run in a window shares (tests/app/trader_day.sh,
# tests/app/trader_afternoon.sh): the test server's day summary read by
# stock and index, the quote main screen's cell dump compared with it, the
# screens entered and left by their trace lines, the resident size. Sourced
# after loopback_server.sh and window_lib.sh, with $work, $server_pid and
# $program_pid set by them and fail() defined by the run.

# paused HHMM: the server stands at HH:MM and wrote the day so far.
paused() { grep -qF -- "-> paused at ${1:0:2}:${1:2:2} (" "$work/server.log" && [ -s "$work/day.sum.$1" ]; }
resume() {
  local n
  n=$(grep -cF -- "-> resumed at" "$work/server.log" || true)
  kill -USR1 "$server_pid"
  resumed() { [ "$(grep -cF -- "-> resumed at" "$work/server.log" || true)" -gt "$n" ]; }
  wait_for 30 resumed || fail "the test server did not resume"
}
# The day so far at the pause: the stock of CODE's reference, open, high,
# low, last, volume and trades ("STK code ref open high low last total
# prices..."), the index of CODE's fields ("IDX code ref open high low last
# lots amount ticks").
stock_at() { awk -v c="$2" '($1 == "STK" || $1 == "OTC") && $2 == c { print; exit }' "$work/day.sum${1:+.$1}"; }
index_at() { awk -v c="$2" '$1 == "IDX" && $2 == c { print; exit }' "$work/day.sum.$1"; }
field() { awk -v i="$2" '{ print $i }' <<<"$1"; }
trades() { awk '{ print NF - 8 }' <<<"$1"; }
code_of() { awk -v n="$1" '$3 == n { print $2; exit }' "$work/stocks"; }
# cents TEXT: a shown price in hundredths (signs and % dropped; empty: 0).
cents() { awk -v s="$1" 'BEGIN { gsub(/[+%#]/, "", s); printf "%d", s * 100 + (s < 0 ? -0.5 : 0.5) }'; }
# between LINE NAME: the value of NAME[...] in LINE.
between() { sed -n "s/.*$2\[\([^]]*\)\].*/\1/p;T;q" <<<"$1"; }
last_line() { log; grep -F -- "$1" "$work/log" | tail -n 1; }

# The cell dump NAME (a block of the quote main screen by its number, the
# sector board's "class"), in UTF-8.
dump_utf8() { iconv -f CP950 -t UTF-8 -c "$work/cells.$1" >"$work/cells.txt" 2>/dev/null || : >"$work/cells.txt"; }
# rows_agree WHAT HHMM N: every row of the dumped block N shows the last,
# change and volume the server played by HH:MM; prints the rows compared
# and their volume, or leaves the first disagreement in $work/disagree.
rows_agree() {
  local what=$1 at=$2 block=$3 line name code s last change volume n=0 lots=0
  dump_utf8 "$block"
  local titles
  titles=$(head -n 1 "$work/cells.txt")
  col() { tr '\t' '\n' <<<"$titles" | grep -nx -- "$1" | cut -d: -f1; }
  local c_last c_change c_volume
  c_last=$(col 成交) c_change=$(col 漲跌) c_volume=$(col 總量)
  [ -n "$c_last" ] && [ -n "$c_change" ] && [ -n "$c_volume" ] || { echo "$what: the grid has no 成交, 漲跌 or 總量 column: $titles" >"$work/disagree"; return 1; }
  while IFS= read -r line; do
    name=$(cut -f1 <<<"$line")
    [ -n "$name" ] || continue
    code=$(code_of "$name")
    [ -n "$code" ] || { echo "$what: the row $name is no stock the server plays" >"$work/disagree"; return 1; }
    s=$(stock_at "$at" "$code")
    [ -n "$s" ] || { echo "$what: the server wrote nothing of $code ($name)" >"$work/disagree"; return 1; }
    last=$(cents "$(cut -f"$c_last" <<<"$line")")
    change=$(cents "$(cut -f"$c_change" <<<"$line")")
    volume=$(cut -f"$c_volume" <<<"$line")
    volume=${volume:-0}
    [ "$last" = "$(field "$s" 7)" ] || { echo "$what: $code $name shows the last $last, the server played $(field "$s" 7) (hundredths)" >"$work/disagree"; return 1; }
    # No trade yet: no change shown.
    if [ "$(field "$s" 7)" != 0 ]; then
      [ "$change" = "$(($(field "$s" 7) - $(field "$s" 3)))" ] || {
        echo "$what: $code $name shows the change $change, the server's last $(field "$s" 7) over the reference $(field "$s" 3)" >"$work/disagree"
        return 1
      }
    fi
    [ "$volume" = "$(field "$s" 8)" ] || { echo "$what: $code $name shows the volume $volume, the server played $(field "$s" 8) lots" >"$work/disagree"; return 1; }
    n=$((n + 1))
    lots=$((lots + volume))
  done < <(tail -n +2 "$work/cells.txt")
  [ "$n" -gt 0 ] || { echo "$what: the grid showed no row" >"$work/disagree"; return 1; }
  echo "$n $lots"
}
# quote_rows_agree WHAT HHMM N: rows_agree within a minute: the program has
# every packet of the pause decoded when its queues are empty, but a
# receiver slowed by a loaded machine may still be reading the socket's last
# bytes; a row that never comes to the server's figures fails the run.
quote_rows_agree() {
  wait_for 60 rows_agree "$@" >"$work/agreeing" || fail "$(cat "$work/disagree")"
  cat "$work/agreeing"
}
# dumped_settled N: block N's dump reads alike twice a (scaled) moment apart.
dump_settled() {
  local a b
  [ -s "$work/cells.$1" ] || return 1
  a=$(cat "$work/cells.$1")
  settle 2
  b=$(cat "$work/cells.$1")
  [ -n "$a" ] && [ "$a" = "$b" ]
}
# screen_in TRACE KEY...: the keys, then the trace line's count rises.
screen_in() {
  local mark=$1 n
  shift
  n=$(count "$mark")
  keys "$@"
  wait_for 60 more_than "$mark" "$n" || fail "$* did not open the screen that traces \"$mark\""
}
# leave TRACE: ESC, and the screen's leaving trace comes; back_on_quote WHAT:
# the quote main screen was entered after it.
leave() {
  local n
  n=$(count "$1")
  quote_before=$(count "[iQuoteMain] IN")
  keys Escape
  wait_for 60 more_than "$1" "$n" || fail "ESC did not leave the screen (no \"$1\")"
}
back_on_quote() { wait_for 30 more_than "[iQuoteMain] IN" "$quote_before" || fail "ESC on $1 did not give the quote main screen back"; }
# to_main_menu WHAT: ESC until the main menu shows, the quote main screen
# left and no screen entered after it (the quote main screen opened from
# the sector board goes back there first; an ESC the leaving took late
# can also bring the quote main screen back).
last_screen() { log; grep -aoE '\[i[A-Za-z0-9_]+\] (IN|OUT)$' "$work/log" | tail -n 1; }
to_main_menu() {
  local out
  out=$(count "[iQuoteMain] OUT")
  for _ in 1 2 3 4; do
    keys Escape
    left() { more_than "[iQuoteMain] OUT" "$out" && [[ "$(last_screen)" == *"] OUT" ]]; }
    if wait_for 10 left; then
      settle 2
      [[ "$(last_screen)" == *"] OUT" ]] && return 0
    fi
    out=$(count "[iQuoteMain] OUT")
  done
  fail "ESC did not leave the quote main screen for the main menu ($1)"
}
# rss: the program's own resident memory in kB, its anonymous and shared
# pages. The file-backed pages (the program's code, the fonts, mapped
# files) are the kernel's to drop and read again: on a loaded machine its
# page reclaim swings them by megabytes between two samples.
rss() { awk '/^(RssAnon|RssShmem):/ { n += $2 } END { print n }' "/proc/$program_pid/status"; }
# resident: the lowest of six samples two (scaled) seconds apart, in kB: a
# backlog's freed blocks stay resident until the program next returns its
# free heap, which swings a single sample by megabytes.
resident() {
  local low="" r
  for _ in 1 2 3 4 5 6; do
    r=$(rss)
    [ -z "$low" ] || [ "$r" -lt "$low" ] && low=$r
    settle 2
  done
  echo "$low"
}
# The resident parts: anonymous, file-backed and shared memory (kB).
rss_parts() { awk '/^(RssAnon|RssFile|RssShmem):/ { printf "%s %s kB ", $1, $2 }' "/proc/$program_pid/status"; }
