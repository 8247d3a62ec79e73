#!/usr/bin/env bash
# The first start on a fresh data root against the test quote server, as
# the README's command runs it (AUTO=Y): the login brings the stock name
# table, the program restarts its cycle on it and the quote main screen
# shows the listed stocks with their trade price, bid and ask, live. Every
# wait is on something the program shows (its trace, its DDE items, its
# presented screen), bounded generously, never a fixed pause.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
work=$(mktemp -d)

fail() {
  echo "first start: $1"
  [ -n "${TQ_KEEP_DATA:-}" ] && cp -r "$work/data" "$TQ_KEEP_DATA"
  [ -n "${TQ_KEEP_TRACE:-}" ] && cp "$work/trace" "$TQ_KEEP_TRACE" && cp "$work/server.log" "$TQ_KEEP_TRACE.server" && cp "$work/out" "$TQ_KEEP_TRACE.out"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -v "pNewItem" | tail -n 60
  [ -e "$work/server.log" ] && tail -n 20 "$work/server.log"
  # The program's own output: a sanitizer's report lands here.
  for out in "$work/out" "$work/out2"; do [ -e "$out" ] && grep -av "pNewItem" "$out" | tail -n 200; done
  exit 1
}

. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20

program_data
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --headless --data "$data" --frame-dump "$work/frames" >"$work/out" 2>&1 &
program_pid=$!

# The name table arrives with the first login and restarts the cycle; the
# second cycle reads it and its login lands on the quote main screen with
# the four listed stocks in the grid.
wait_for 120 traced "◢ g_tApStatus.cXNameChange改為1" || fail "the login brought no name table"
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the quote main screen shows no listed stocks"
traced "iReadX_StockName[1]" || fail "the restarted cycle did not read the name table"
# The warrant list's loader runs at every cycle; the test server pushes no
# SUBS\SUBS.XML yet, so it says that there is none.
wait_for 120 traced "[讀SUBS.XML檔]沒有檔案" || fail "the warrant list's loader did not report the missing SUBS\\SUBS.XML"
traced "[讀SUBS.XML檔]開始" || fail "the warrant list's loader did not say it started"
[ "$(grep -cF '[iQuoteMain] IN' "$work/log")" = 1 ] || fail "the quote main screen was opened before the name table"

# The live values behind the grids: trade, bid and ask of every stock the
# server plays, listed and OTC.
values() {
  local code
  for code in 1101 2317 2330 2603 5347 6488; do
    "$ddeclient" --socket "$work/dde.sock" --count 3 "$code" TRADE BUY SELL >"$work/dde.out" 2>&1 || return 1
    [ "$(grep -cE ' [1-9][0-9]*(\.[0-9]+)?$' "$work/dde.out")" = 3 ] || return 1
  done
}
wait_for 120 values || { cat "$work/dde.out"; fail "a stock has no trade, bid and ask"; }

# The presented screen: the bid and ask columns of the four rows are drawn
# (they stay black when the book is missing).
drawn() {
  local png=$work/frames/screen0.png
  [ -s "$png" ] || return 1
  cp "$png" "$work/shot.png" 2>/dev/null || return 1
  local mean
  mean=$(convert "$work/shot.png" -crop 80x100+80+28 +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null) || return 1
  [ "$mean" != 0 ]
}
wait_for 120 drawn || fail "the bid and ask columns of the grid stay empty"

# The world indexes and exchange rates take turns with the other markets'
# packets: the run goes on until their day files hold the first of each
# kind (the checks after the end say which one is missing).
world_ticks() {
  local f
  f=$(find "$data" -ipath '*/tick/*' -type f -iname national | head -n 1)
  [ -n "$f" ] && grep -qa DJI "$f" || return 1
  f=$(find "$data" -ipath '*/tick/*' -type f -iname fchange | head -n 1)
  [ -n "$f" ] && grep -qaE 'TWD|EUR' "$f"
}
wait_for 120 world_ticks || true

# SIGTERM ends the program the orderly way: the books are saved for the
# six stocks of both markets, each with five levels a side.
kill -TERM "$program_pid"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
book=$data/CUR_BST5.DAT
[ -e "$book" ] || book=$(find "$data" -maxdepth 1 -iname cur_bst5.dat | head -n 1)
# The six stocks' books first, then those of the warrants that traded.
books=$(( $( [ -n "$book" ] && stat -c %s "$book" || echo 0) / 83 - 1 ))
[ "$books" -ge 6 ] && [ $(( $(stat -c %s "$book") % 83 )) = 0 ] || fail "CUR_BST5.DAT does not hold six books"
for i in 1 2 3 4 5 6; do
  flags=$(od -An -tu1 -j $((83 * i + 2)) -N1 "$book" | tr -d ' ')
  [ $((flags & 0xEE)) = $((0xAA)) ] || fail "book $i has flags $flags, not five levels a side"
done
# The day's ticks are in the tick files of their markets.
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname stk | head -n 1)
[ -n "$ticks" ] && grep -qa 2330 "$ticks" || fail "no tick file of the listed market holds 2330"
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname otc | head -n 1)
[ -n "$ticks" ] && grep -qa 6488 "$ticks" || fail "no tick file of the OTC market holds 6488"
# The restarted cycle's ticks are filed under the server's trade date (the
# day of its date packets, today; two days when the run crossed midnight):
# no day folder of month or day 0, none of another day.
dates=$(grep -oE -- "-> date packet [0-9]{4}-[0-9]{2}-[0-9]{2}" "$work/server.log" | awk '{ split($4, d, "-"); print d[2] d[3] }' | sort -u)
[ -n "$dates" ] || fail "the server sent no date packet"
for day in "$data"/TICK/*/; do
  day=$(basename "$day")
  grep -qxF "$day" <<<"$dates" || fail "ticks filed under the day folder TICK/$day, not under the trade date $(echo $dates)"
done
[ -d "$data/TICK/$(head -n 1 <<<"$dates")" ] || [ -d "$data/TICK/$(tail -n 1 <<<"$dates")" ] || fail "no day folder TICK/$(echo $dates)"
# The warrants' ticks are in their own day file; both kernels keep their rows.
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname subs | head -n 1)
[ -n "$ticks" ] && grep -qa 030001 "$ticks" || fail "no tick file of the warrants holds 030001"
[ -n "$(find "$data" -maxdepth 1 -iname cur_subs.dat -size +0)" ] || fail "no CUR_SUBS.DAT holds the warrants"
[ -n "$(find "$data" -maxdepth 1 -iname cur_ocs.dat -size +0)" ] || fail "no CUR_OCS.DAT holds the emerging stocks"
# The index kernel kept the server's indexes and their ticks of all four kinds.
[ -n "$(find "$data" -maxdepth 1 -iname cvs_idx.dat -size +0)" ] || fail "no CVS_IDX.DAT holds the indexes"
for kind in idx idxbuysell idxts idxud; do
  ticks=$(find "$data" -ipath '*/tick/*' -type f -iname "$kind" | head -n 1)
  [ -n "$ticks" ] && grep -qa M_010300 "$ticks" || fail "no $kind tick file holds the weighted index"
done
# The legacy packet handler's ticks: the old tick manager's day file holds
# trades of both markets.
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname stock2 | head -n 1)
[ -n "$ticks" ] && grep -qa 2330 "$ticks" && grep -qa 6488 "$ticks" || fail "no Stock2 tick file holds 2330 and 6488"
# The world indexes and exchange rates, their status files and day files.
for f in gbf_cur.dat gfe_cur.dat mapping.tbl; do
  [ -n "$(find "$data" -maxdepth 1 -iname $f -size +0)" ] || fail "no $f in the data root"
done
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname national | head -n 1)
[ -n "$ticks" ] && grep -qa DJI "$ticks" || fail "no National tick file holds the world index DJI"
ticks=$(find "$data" -ipath '*/tick/*' -type f -iname fchange | head -n 1)
[ -n "$ticks" ] && grep -qaE 'TWD|EUR' "$ticks" || fail "no FChange tick file holds an exchange rate"

# The next start reads the saved status back instead of rebuilding the rows
# from the name table.
: >"$work/trace"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde2.sock" \
  "$bin" --headless --data "$data" >"$work/out2" 2>&1 &
program_pid=$!
wait_for 120 traced "☆★系統重置完★☆" || fail "the second start did not finish its reset"
kill -TERM "$program_pid"
wait "$program_pid" || fail "the second start ended with $?"
program_pid=""
log
grep -qF "[StkAKernel]檢查CUR檔與XName8[4]" "$work/log" || fail "the second start did not check the saved listed rows"
! grep -qF "[StkAKernel]ItemLoadAll失敗" "$work/log" || fail "the second start did not read CUR_STK.DAT"
! grep -qF "[StkCKernel]ItemLoadAll失敗" "$work/log" || fail "the second start did not read CUR_SUBS.DAT"
grep -qF "[StkCKernel]檢查CUR檔與XName8[2]，共加[0]商品、共刪[0]商品" "$work/log" || fail "the second start lost warrant rows"
grep -qF "[C_OCSKernel]檢查CUR檔，共加[0]商品、共刪[0]商品" "$work/log" || fail "the second start did not read CUR_OCS.DAT"
grep -qF "◢AllAliveSymbol◣[12][12]" "$work/log" || fail "the second start did not read the twelve world indexes of GBF_Cur.dat"
echo "first start: the name table came with the login, the cycle restarted and screen 144 shows live quotes"
