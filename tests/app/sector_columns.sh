#!/usr/bin/env bash
# The sector quote screen's stock grid with its technical and value columns
# against the test quote server, over a data root whose day, week and minute
# histories mkhistory wrote: Q opens screen 157, INS shows the stock grid of
# the first sector, TAB focuses it and '-' adds 週幅, 收上, MA1, 日DIF and
# 日RSV; the grid's cells (TWQUOTE_CELL_DUMP, <path>.kind) show their values
# for the sector's stocks, and 日RSV moves as the server plays trades (today's
# bar joins the stored day bars). 日RSV and 週幅 equal figures of the script's
# own over the stocks' records as mkhistory --print reads them back from the
# data root and today's 成交, 最高 and 最低 of the same row. The server's day
# starts at 10:00.
set -euo pipefail
name="sector columns"
dump=cells.kind
config="DayJ2Switch=Y9 MinJ2Switch=Y9"
. "$(dirname "$0")/history_columns.sh" "$@"

# The stock grid's columns in the source's order with every switch on; the
# grid's own 買進 ... 狀態 and the leading 名稱 are not offered.
titles=(代碼 昨收 金額 昨收量 量增率 昨日量增率 振幅 買賣氣 買量 賣量 停板量 今定盤 昨定盤 註記 備註 備註2 備註3 備註4
  備註5 備註6 權值 市值億 點數 預估量 當沖率 周轉率 估昨比 停總比 漲停板 創今高 破今低 週幅 月幅 季幅 年幅 大差額 大單 漲昨
  昨漲比 日RSV 分RSV 昨S S比 日DIF 分DIF 日J2 分J2 日D-M 分D-M 日MACD 分MACD YOY MOM EPS EPS年增率 券資比 券增量
  借券增減 借券餘額 資餘率 法人買賣超 股本 毛利率 營益率 淨利率 淨值 股價淨值比 評價 趨勢 本益比 殖利率 股東權益報酬率
  資產報酬率 現金股利 自由現金流 負債比率 業外營收比率 大戶比 大戶增比 散戶比 散戶增比 MA1 MA2 MA3 MA4 MA5 次高 次低 項次
  收上 走上 排上 列上 近上 短上 簡1 簡2 標上 轉上 強上 直上 極上 極2上 極3 極簡上 端上 錦上 M1 M2 M3 M4 M5 M6 M7 M01 M02
  昨M3 昨M2 昨M1 普1 普2 普3 普4 鼎1 鼎2 微上 基上 順上 振高上 振2 振今 有上 和上 中上 收合 走合 排合 列合 小合 合變 前合 昨合
  總合 昨總 總變)
offered=("${titles[@]}")
keys="Q,INS,TAB,-"
wanted=(週幅 收上 MA1 日DIF 日RSV)
for c in "${wanted[@]}"; do add "$c"; done
keys="$keys,ENTER"

# Columns: 名稱 日RSV 日DIF MA1 收上 週幅 買進 賣出 成交 ...; the rows with a
# price (成交, column 9).
header_ok() { cells | head -n 1 | grep "^名稱	日RSV	日DIF	MA1	收上	週幅	買進	賣出	成交	" >/dev/null; }
priced() { cells | tail -n +2 | awk -F'\t' '$9 ~ /[0-9]/'; }
shown() {
  header_ok || return 1
  [ "$(priced | awk -F'\t' '$2 ~ /^[0-9]+\.[0-9]+$/ && $3 ~ /^-?[0-9]+\.[0-9]+$/ && $4 ~ /^[0-9]+\.[0-9]+$/ &&
        $5 ~ /^[01]$/ && ($6 == "" || $6 ~ /^[0-9]+\.[0-9]+%$/)' | wc -l)" -ge 1 ] || return 1
  [ "$(priced | awk -F'\t' '$6 ~ /^[0-9]+\.[0-9]+%$/' | wc -l)" -ge 1 ]
}
# expected NAME P H L: the stock's 日RSV over its newest eight stored day bars
# and today's (P, H, L), and its 週幅 from P against the close of the newest
# week record that ends before today's week (tab-separated); nothing for a
# stock with an ex-rights event from the window's first day on (the terminal
# adjusts the bars before it), a flat window or too few records.
expected() {
  local f="$work/bars.$1" today ref="" end close
  # Read back once per stock (a failure is kept too, with its message); the
  # names are Big5 in the records.
  if [ ! -e "$f" ]; then
    "$mkhistory" --data "$work/data" --days 150 --minute-days 2 --bars 9 \
      --print "$(printf %s "$1" | iconv -f UTF-8 -t CP950)" >"$f" 2>"$f.err" || { : >"$f"; cat "$f.err" >>"$work/unread"; }
  fi
  [ -s "$f" ] || return 0
  today=$(awk -F'\t' '$1 == "today" { print $2 }' "$f")
  while IFS=$'\t' read -r end close; do
    [ "$(date -d "$end" +%G%V)" = "$(date -d "$today" +%G%V)" ] || ref=$close
  done < <(awk -F'\t' '$1 == "week" { print $3 "\t" $7 }' "$f")
  [ -n "$ref" ] || return 0
  awk -F'\t' -v p="$2" -v h="$3" -v l="$4" -v ref="$ref" '
    $1 == "today" { today = $2 }
    $1 == "event" { ev[++ne] = $2 }
    $1 == "day" { d[++n] = $2; hi[n] = $4 / 100; lo[n] = $5 / 100 }
    END {
      if (n < 8 || ref <= 0) exit
      for (i = 1; i <= ne; i++) if (ev[i] >= d[n - 7] && ev[i] <= today) exit
      top = h; bot = l
      for (i = n - 7; i <= n; i++) { if (hi[i] > top) top = hi[i]; if (lo[i] < bot) bot = lo[i] }
      if (top <= bot) exit
      printf "%.4f\t%.4f\n", (p - bot) / (top - bot) * 100, (p - ref / 100) / (ref / 100) * 100
    }' "$f"
}
# agree: every priced row with figures of its own (one at least) shows them,
# 日RSV within 0.011 (two decimals, cut), 週幅 as its size within 0.011 (the
# sign is the cell's colour; an empty cell is 0). Columns: 名稱 1, 日RSV 2,
# 週幅 6, 成交 9, 最高 17, 最低 18.
agree() {
  local n=0 name rsv week p h l e
  header_ok && cells | head -n 1 | grep "	最高	最低	" >/dev/null || return 1
  priced | awk -F'\t' '{ print $1 "\t" $2 "\t" $6 "\t" $9 "\t" $17 "\t" $18 }' >"$work/rows"
  while IFS=$'\t' read -r name rsv week p h l; do
    [[ $p =~ ^[0-9]+(\.[0-9]+)?$ && $h =~ ^[0-9]+(\.[0-9]+)?$ && $l =~ ^[0-9]+(\.[0-9]+)?$ ]] || continue
    e=$(expected "$name" "$p" "$h" "$l")
    [ -n "$e" ] || continue
    awk -v e="$e" -v r="$rsv" -v w="$week" 'BEGIN {
        split(e, x, "\t"); gsub(/[-+%]/, "", w); if (w == "") w = 0; a = x[2] < 0 ? -x[2] : x[2]
        exit !((r - x[1]) ^ 2 <= 0.011 ^ 2 && (w - a) ^ 2 <= 0.011 ^ 2) }' ||
      { printf '%s: 日RSV %s 週幅 %s at %s (%s-%s), expected %s\n' "$name" "$rsv" "$week" "$p" "$l" "$h" "$e" \
          >"$work/disagree"; return 1; }
    n=$((n + 1))
  done <"$work/rows"
  [ "$n" -ge 1 ] || { echo "no priced row with figures of its own" >"$work/disagree"; return 1; }
  echo "$n" >"$work/agreed"
}
day_rsv() { priced | awk -F'\t' '{print $1 "\t" $2}' | sort; }

run "$keys"
wait_for 150 shown || fail "the new columns never showed their values"
# A row's cells are refreshed one by one as its quote changes: a dump taken
# between two of them may pair 日RSV with the next trade's 成交.
# A wait by the clock: each look reads the dump and the records anew.
deadline=$((SECONDS + 120))
until agree; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "日RSV or 週幅 differ from the stocks' records: $(cat "$work/disagree" "$work/unread" 2>/dev/null | head -n 5)"
  settle 1
done
day_rsv >"$work/rsv.first"
rsv_moved() { day_rsv >"$work/rsv.now"; moved "$work/rsv.first" "$work/rsv.now"; }
wait_for 90 rsv_moved || fail "日RSV did not move while the server played trades"
stop "the sector columns"
echo "sector columns: 日RSV (moving), 日DIF, MA1, 收上 and 週幅 show their values in the sector's stock grid;" \
  "日RSV and 週幅 of $(cat "$work/agreed") stocks equal the figures over their records"
