#!/usr/bin/env bash
# A trading day without growth or loss (a measurement, not a test): the
# headless terminal against the test quote server for a given time and
# scenario, the server recording what it sends. The terminal's resident size
# is sampled every --sample seconds (a minute); at the end the terminal is
# stopped the orderly way and the stock trades the server sent (listed, OTC,
# warrants: its recording) are compared with the ticks in the day's tick
# files (through tickdump). It prints the growth from the first sample after
# the server's first hour played (the first sample when its scenario keeps no
# clock: flood) to the last, per hour, and the ticks missing or stored over
# the trades sent (stock by stock too when the alarms write the day summary).
#
#   bench/soak.sh [--minutes N] [--scenario NAME] [--sample SECONDS]
#                 [--universe small|full] [--services all|alarms|reports|news|robot|download]
#                 [--download-after MINUTES] [-- SERVER ARGS...]
#
# The default is the full-day scenario (the whole simulated day at --speed
# max, the run command's full universe), for at most 60 minutes: it ends
# when the server has played the day. flood: --scenario flood --universe small.
#
# --services all runs the day with the background services on beside the
# kernels (one of their names: that service alone, to tell which one grows;
# the server's headlines come in every run, news only counts them):
# the alarm kernel over 300 built-in conditions (200 "成交價高於" 10 on the
# most traded listed stocks, which each fire once at the stock's first trade,
# and 100 "成交價高於" 100000 on others, which never fire) and up to 200
# formula conditions (三陽線翻紅 of the simulated market's FORMULA\三陽線.FMA
# on day bars, one listed stock each: up to 100 whose last three days of
# mkhistory's history meet its history part, up to 100 whose days do not,
# which never fire), the news kernel on
# the day's headlines, the trade-report receiver on the demo account's
# reports, the screening robot (a smart-selection item over the listed and
# OTC stocks every five minutes of the computer's clock, saved as
# potential-stock group 0, on the 60 days of history mkhistory writes) and
# the automatic history download after the simulated close (the server holds
# the closed market after the day; SYSTEM\AUTOTELE.TIM gets four times from
# --download-after minutes, 7 by default, three minutes apart: the first
# after the close runs, the earlier ones fall in the session and are
# skipped). At the end it counts the fired alarms in the day's message log
# (a formula condition against the trades the server played, written when
# it stops: "alert once" alerts again after the condition was false, so a
# condition fires once when the trades make it true once and stay, at most
# as often as they turn it true, and never when no trade is above both the
# open and yesterday's close),
# the stored headlines, the received reports, the robot's completions in
# ROBOT.LOG with their saved groups, and checks the download's conversion:
# each converted kind's last day and today's bar in the day files of the ten
# most traded listed and the ten most traded OTC stocks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/src/app/twquote
server=$top/build/tools/quoteserver/quoteserver
tickdump=$top/build/tools/tickdump/tickdump
mkalarmset=$top/build/src/app/mkalarmset
mkrobotset=$top/build/src/app/mkrobotset
mkhistory=$top/build/tools/mkhistory/mkhistory
download_after=7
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
    --download-after) download_after=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--minutes N] [--scenario NAME] [--sample SECONDS] [--universe small|full] [--services all|alarms|reports|news|robot|download] [--download-after MINUTES] [-- SERVER ARGS...]" >&2; exit 2 ;;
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
    "$bin" --headless --data "$data" ${keys:+--keys "$keys"} >"$work/out" 2>&1 &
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
case "$services" in "" | all | alarms | reports | news | robot | download) ;; *) echo "soak: --services all|alarms|reports|news|robot|download" >&2; exit 2 ;; esac
on() { [ "$services" = all ] || [ "$services" = "$1" ]; }
keys=""
if on robot || on download || on alarms; then
  [ -x "$mkhistory" ] && [ -x "$mkrobotset" ] || { echo "build first (scripts/build.sh)" >&2; exit 2; }
  [ "$universe" = full ] || { echo "soak: the alarms, the robot and the download run on the full universe" >&2; exit 2; }
  "$mkhistory" --data "$data" --universe full --days 60 --minute-days 1 >"$work/mkhistory.log" 2>&1 ||
    fail "mkhistory failed: $(tail -c 300 "$work/mkhistory.log")"
  echo "soak: services: the history of 60 days ($(tail -n 1 "$work/mkhistory.log" | grep -oE 'in [0-9.]+ s'))"
fi
if on robot; then
  # Condition 0 of the first-generation store: the close above its five-day average.
  [ -e "$data/SYSTEM/CONDITIO.TXT" ] || printf 'D 1 C > 5MA\r\n' >"$data/SYSTEM/CONDITIO.TXT"
  "$mkrobotset" "$data" 0 0 300 00:00 23:59 || fail "mkrobotset failed"
  # The function menu's A 選股功能, I the robot (326), Ctrl+R the schedule with
  # yes, and Ctrl+1 with yes back to the quote main screen on group 0.
  keys="C_F9,ESC,A,I,C_R,ENTER,C_1,ENTER"
  echo "soak: services: the screening robot over the listed and OTC stocks every 300 s"
fi
if on download; then
  extra_config+=$'AUTOTELE=Y\r\n'
  mkdir -p "$data/SYSTEM"
  : >"$data/SYSTEM/AUTOTELE.TIM"
  for k in 0 1 2 3; do
    date -d "+$((download_after + 3 * k)) min" +%H:%M:00 | tr -d '\n' >>"$data/SYSTEM/AUTOTELE.TIM"
    printf '\r\n' >>"$data/SYSTEM/AUTOTELE.TIM"
  done
  echo "soak: services: the automatic download at $(tr '\r\n' '  ' <"$data/SYSTEM/AUTOTELE.TIM")"
  service_args+=(--hold-after-day)
fi
if on reports; then
  export TWQUOTE_DEAL_PORT=$((RANDOM % 20000 + 20000))
  service_args+=(--trade-reports 1234 --trade-report-port "$TWQUOTE_DEAL_PORT")
  extra_config+=$'USED_DEAL=Y\r\nIPX_DEAL=Y\r\nAUTO_READ_DEAL=Y\r\n'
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
  "$server" --universe "$universe" --list-stocks | awk '$1 == "STK" { print $4, $2 }' |
    sort -k1,1nr -k2,2 | awk '{ print $2 }' >"$work/stocks.all"
  head -n 200 "$work/stocks" >"$work/alarm.fire"
  sed -n 201,300p "$work/stocks" >"$work/alarm.never"
  [ "$(wc -l <"$work/alarm.never")" = 100 ] || { echo "soak: --services all needs the full universe (300 listed stocks)" >&2; exit 2; }
  # The group of each condition, its stock and what is expected of it.
  : >"$work/alarm.map"
  n=0
  while read -r code; do
    n=$((n + 1)); "$mkalarmset" "$data" "$(printf 'A%03d' "$n")" "成交價高於" 10 "0$code" || fail "mkalarmset failed"
    printf 'A%03d %s fire 0\n' "$n" "$code" >>"$work/alarm.map"
  done <"$work/alarm.fire"
  while read -r code; do
    n=$((n + 1)); "$mkalarmset" "$data" "$(printf 'A%03d' "$n")" "成交價高於" 100000 "0$code" || fail "mkalarmset failed"
    printf 'A%03d %s never 0\n' "$n" "$code" >>"$work/alarm.map"
  done <"$work/alarm.never"
  # 三陽線翻紅's history part on the last three days (mkhistory's bars: up
  # the day before yesterday and yesterday, yesterday closing higher, after
  # a day that did not close up); today's part is the live bar's close above
  # its open and above yesterday's close.
  hold=0 nohold=0 f=0
  while read -r code; do
    [ "$hold" -ge 100 ] && [ "$nohold" -ge 100 ] && break
    verdict=$("$mkhistory" --data "$data" --universe full --print "$code" --bars 3 2>/dev/null | awk -F'\t' '
      $1 == "day" { k++; o[k] = $3 + 0; c[k] = $6 + 0 }
      END { if (k != 3) print "none"; else print ((c[3] > o[3] && c[2] > o[2] && c[3] > c[2] && c[1] <= o[1]) ? "hold" : "fail"), c[3] }' || true)
    case $verdict in
      hold*) [ "$hold" -lt 100 ] || continue; hold=$((hold + 1)) ;;
      fail*) [ "$nohold" -lt 100 ] || continue; nohold=$((nohold + 1)) ;;
      *) continue ;;
    esac
    f=$((f + 1)); "$mkalarmset" "$data" "$(printf 'F%03d' "$f")" --formula 三陽線 三陽線翻紅 "0$code" ||
      fail "mkalarmset --formula failed"
    printf 'F%03d %s %s\n' "$f" "$code" "$verdict" >>"$work/alarm.map"
  done <"$work/stocks.all"
  echo "soak: services: the alarm kernel over $((n + f)) conditions ($n built-in; $f formula: $hold whose history holds, $nohold whose history does not)"
  service_args+=(--day-summary "$work/day.sum")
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
  [ -z "$first" ] && grep -qF -- "-> one hour played" "$work/server.log" && first="$now $kb"
  [ "$now" -ge $(( minutes * 60 )) ] && break
  grep -qF -- "-> full day played" "$work/server.log" || continue
  [ -n "${day_end:-}" ] || day_end="$now $kb"
  # With the download: until its conversion has ended, at most the download
  # times' span past the day.
  on download || break
  traced "轉檔正常結束，重畫畫面結束" && break
  [ -z "${played_at:-}" ] && played_at=$now
  [ "$now" -ge $(( played_at + (download_after + 12) * 60 )) ] && break
done
# The growth is the day's: up to the sample that saw it played (the
# download after the close is reported apart).
last=${day_end:-${samples[-1]}}
after=${samples[-1]}
[ -n "$first" ] || first=${samples[0]}
played=$(grep -oE -- "-> full day played \([0-9]+ packets\)" "$work/server.log" | grep -oE "[0-9]+" || true)

# The server stops sending first; the terminal reads what reached it up to
# the disconnect, files it and saves at its end.
kill "$server_pid" 2>/dev/null || true; wait "$server_pid" || true; server_pid=""
wait_for 120 traced "通知AP，目前與LTS連線中斷" || fail "the terminal did not see the server go"
stop_program

sent=$("$server" --count-trades "$work/day.rec") || fail "the recording does not read"
missing_total=0
extra_total=0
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
  # More ticks than trades sent is a fault too (a tick filed twice, or a
  # trade the recording lacks).
  extra=$(( stored > n ? stored - n : 0 ))
  extra_total=$(( extra_total + extra ))
  report+="$market sent $n stored $stored missing $missing extra $extra; "
done
read -r s0 k0 <<<"$first"
read -r s1 k1 <<<"$last"
awk -v s0="$s0" -v k0="$k0" -v s1="$s1" -v k1="$k1" -v sc="$scenario" -v u="$universe" -v p="${played:-}" 'BEGIN {
  h = (s1 - s0) / 3600
  printf "soak: %s (%s universe)%s, %.0f s: resident %.1f MB at %d s, %.1f MB at %d s", sc, u, p != "" ? ", " p " packets" : "", s1, k0 / 1024, s0, k1 / 1024, s1
  if (h > 0) printf ", growth %.1f%% (%.1f MB an hour)", 100 * (k1 - k0) / k0, (k1 - k0) / 1024 / h
  printf "\n" }'
[ "$after" = "$last" ] || echo "soak: after the day: resident ${after#* } kB at ${after%% *} s"
echo "soak: ticks: ${report}missing in all $missing_total, extra in all $extra_total"
# With the day summary (the alarms): stock by stock, so that a tick lost
# and another filed twice do not hide each other.
if [ -s "$work/day.sum" ]; then
  for market in STK OTC; do
    while IFS= read -r -d '' f; do "$tickdump" "$f"; done < <(find "$data" -ipath "*/tick/*" -type f -iname "$market" -print0) |
      awk -v m="$market" -v sum="$work/day.sum" '
        /^  key / { for (i = 1; i <= NF; ++i) if ($i == "count") { split($(i + 1), a, "/"); c = a[1] } next }
        /^    \(/ { gsub(/[()]/, ""); stored[$NF] += c; c = 0 }
        END {
          while ((getline l < sum) > 0) { split(l, a, " "); if (a[1] == m) played[a[2]] = split(l, b, " ") - 8 }
          for (k in played) { s = stored[k] + 0; if (s < played[k]) { short++; lost += played[k] - s } else if (s > played[k]) { over++; more += s - played[k] } }
          for (k in stored) if (!(k in played)) { over++; more += stored[k] }
          printf "soak: ticks: %s stock by stock: %d stocks short of their trades (%d ticks), %d with more ticks than trades (%d)\n", m, short, lost, over, more }'
  done
fi
# The program's folders are found whatever the case of their names.
if on alarms; then
  am=$(find "$data" -maxdepth 3 -ipath '*/UserAlam/LOG/*.AM' 2>/dev/null | head -n 1 || true)
  if [ -n "$am" ]; then
    sqlite3 -separator ' ' "file:$am?mode=ro" "SELECT GroupName, StockId, count(*) FROM Message GROUP BY GroupName, StockId" >"$work/fired"
  else
    : >"$work/fired"
  fi
  [ -s "$work/day.sum" ] || fail "the test server wrote no day summary"
  awk -v map="$work/alarm.map" -v sum="$work/day.sum" '
    BEGIN {
      while ((getline l < map) > 0) { split(l, a, " "); code[a[1]] = a[2]; kind[a[1]] = a[3]; prev[a[1]] = a[4] }
      for (g in kind) if (kind[g] == "hold") want[code[g]] = 1
      # Each formula stock: how often its trades turn the live part true
      # (a trade above the open and above yesterday close after none was),
      # and whether the last trade leaves it true.
      while ((getline l < sum) > 0) {
        n = split(l, a, " ")
        if (a[1] != "STK" || !(a[2] in want)) continue
        c = a[2]; o = a[4] + 0; rises[c] = 0; on = 0
        for (g in kind) if (code[g] == c && kind[g] == "hold") p = prev[g] + 0
        for (i = 9; i <= n; ++i) {
          t = a[i] + 0
          if (t <= 0) continue
          now = t > o && t > p
          if (now && !on) rises[c]++
          on = now
        }
        close_on[c] = on
      }
    }
    { got[$1 " " $2] += $3 }
    END {
      for (g in kind) {
        n = got[g " " code[g]] + 0; c = code[g]; k = kind[g]
        if (k == "hold") {
          r = rises[c] + 0
          k = r == 0 ? "cannot" : r == 1 ? "once" : "again"
          if (k == "again") {
            if (n > r) over++
            else if (n == 0 && close_on[c]) miss++
            else within++
          }
        }
        total[k]++
        if (n == 0) zero[k]++; else if (n == 1) once[k]++; else more[k]++
      }
      printf "soak: alarms: built-in: %d of %d fired once, %d never fired, %d fired more than once; %d of the %d that cannot hold fired\n",
        once["fire"], total["fire"], zero["fire"], more["fire"], once["never"] + more["never"], total["never"]
      printf "soak: alarms: formula: %d whose history holds: %d that the trades make true once: %d fired once, %d more than once, %d never; %d that the trades make true again after false: %d fired at most as often (%d more often, %d never though true at the close); %d of the %d that no trade makes true fired; %d of the %d whose history does not hold fired\n",
        total["once"] + total["again"] + total["cannot"], total["once"], once["once"], more["once"], zero["once"],
        total["again"], within + 0, over + 0, miss + 0, once["cannot"] + more["cannot"], total["cannot"],
        once["fail"] + more["fail"], total["fail"] }' "$work/fired"
fi
{ on robot || on download; } && log
if on robot; then
  robotlog=$(find "$data" -ipath '*/robot/robot.log' | head -n 1)
  runs=0 counts=""
  if [ -n "$robotlog" ]; then
    runs=$(iconv -f CP950 -t UTF-8 "$robotlog" | grep -c "項目\[1\]：儲存潛力股編號\[1\]" || true)
    counts=$(iconv -f CP950 -t UTF-8 "$robotlog" | sed -n 's/.*選股結果\[\([0-9]*\)\].*/\1/p' | tr '\n' ' ')
  fi
  reloads=$(grep -cF "[C_Quote_PortfolioFS] 選股機器人更新潛力股[0], 重新載入[" "$work/log" || true)
  group=$(find "$data" -maxdepth 2 -iname FS_STK.DAT | head -n 1)
  echo "soak: robot: $runs runs of item 1 logged in ROBOT.LOG over $(( s1 )) s (stocks found: ${counts:-none}), $reloads reloads of group 0 on the quote main screen${group:+, }${group:+$(basename "$group") written}"
fi
if on download; then
  fired=$(grep -cF "☆★自動電傳★☆" "$work/log" || true)
  today=$(date +%Y%m%d)
  ended=$(grep -cF "轉檔正常結束，重畫畫面結束" "$work/log" || true)
  tek=$(grep -F "技術分析日期更新" "$work/log" | tail -n 1 | sed -n 's/.*轉檔日=\([0-9]*\).*/\1/p')
  # Each kind's last converted day (技術分析 says it as a day number).
  kinds=$(grep -oE "^<[^>]*> \[[^]]*\](\[[^]]*\])*轉檔日期\[[0-9]{8}\]" "$work/log" |
    sed -E 's/^<[^>]*> \[([^]]*)\].*\[([0-9]{8})\]$/\1 \2/' |
    awk '{ last[$1] = $2 } END { for (k in last) print k, last[k] }' | sort)
  stale=$(awk -v t="$today" '$2 != t { printf "%s(%s) ", $1, $2 }' <<<"$kinds")
  echo "soak: download: $fired automatic download(s) began, $ended conversion(s) ended; 技術分析 converted day ${tek:-none} (today $(( $(date -u -d "$(date +%F)" +%s) / 86400 ))); $(wc -l <<<"$kinds") kinds with a converted day, not today: ${stale:-none}"
  # Today's bar in the day files of the ten most traded listed and OTC stocks.
  bars=0 nobar=""
  for code in $("$server" --universe full --list-stocks | awk '$1 == "STK" || $1 == "OTC" { print $1, $4, $2 }' |
      sort -k1,1 -k2,2nr | awk '{ if (++n[$1] <= 10) print $3 }'); do
    day=$("$mkhistory" --data "$data" --universe full --print "$code" --bars 1 2>/dev/null | awk '$1 == "day" { print $2 }')
    if [ "$day" = "$today" ]; then bars=$((bars + 1)); else nobar+="$code(${day:-none}) "; fi
  done
  echo "soak: download: today's bar in the day files of $bars of the 20 most traded listed and OTC stocks${nobar:+; not in }$nobar"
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
