#!/usr/bin/env bash
# The sector quote screen's stock grid with its technical and value columns
# against the test quote server, over a data root whose day, week and minute
# histories mkhistory wrote: Q opens screen 157, INS shows the stock grid of
# the first sector, TAB focuses it and '-' adds 週幅, 收上, MA1, 日DIF and
# 日RSV; the grid's cells (TWQUOTE_CELL_DUMP, <path>.kind) show their values
# for the sector's stocks, and 日RSV moves as the server plays trades (today's
# bar joins the stored day bars). The server's day starts at 10:00.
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
header_ok() { cells | head -n 1 | grep -q "^名稱	日RSV	日DIF	MA1	收上	週幅	買進	賣出	成交	"; }
priced() { cells | tail -n +2 | awk -F'\t' '$9 ~ /[0-9]/'; }
shown() {
  header_ok || return 1
  [ "$(priced | awk -F'\t' '$2 ~ /^[0-9]+\.[0-9]+$/ && $3 ~ /^-?[0-9]+\.[0-9]+$/ && $4 ~ /^[0-9]+\.[0-9]+$/ &&
        $5 ~ /^[01]$/ && ($6 == "" || $6 ~ /^[0-9]+\.[0-9]+%$/)' | wc -l)" -ge 1 ] || return 1
  [ "$(priced | awk -F'\t' '$6 ~ /^[0-9]+\.[0-9]+%$/' | wc -l)" -ge 1 ]
}
day_rsv() { priced | awk -F'\t' '{print $1 "\t" $2}' | sort; }

run "$keys"
wait_for 150 shown || fail "the new columns never showed their values"
day_rsv >"$work/rsv.first"
rsv_moved() { day_rsv >"$work/rsv.now"; moved "$work/rsv.first" "$work/rsv.now"; }
wait_for 90 rsv_moved || fail "日RSV did not move while the server played trades"
stop "the sector columns"
echo "sector columns: 日RSV (moving), 日DIF, MA1, 收上 and 週幅 show their values in the sector's stock grid"
