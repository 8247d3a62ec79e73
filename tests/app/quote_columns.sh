#!/usr/bin/env bash
# The indicator, day-signal and value columns on the quote main screen
# against the test quote server, over a data root whose day and minute
# histories mkhistory wrote: the column dialog adds MA1, 日DIF, 分RSV, 普1,
# M5, 金額, 項次 and 周轉率, and the block's cells (TWQUOTE_CELL_DUMP) show
# their values for the stocks; 分RSV moves as the server plays trades (it
# extends the stored five-minute bars by today's ticks through the screen's
# tick list), and 項次 numbers the rows 1, 2, 3 from the top. The server's
# day starts at 10:00, so that stocks trade whatever the hour the test runs.
set -euo pipefail
name="quote columns"
dump=cells.0
. "$(dirname "$0")/history_columns.sh" "$@"

# The listed block's offered columns with these switches, in the dialog's
# order (the grid's own 買進 ... 狀態 and the leading 名稱 are not offered).
offered=(代碼 參考 金額 昨收量 量增率 昨日量增率 振幅 買賣氣 買量 賣量 停板量 今定盤 昨定盤 註記 備註 備註2 備註3 備註4
  備註5 備註6 權值 市值億 點數 預估量 當沖率 周轉率 估昨比 停總比 漲停板 創今高 破今低 週幅 月幅 季幅 年幅 大單 大差額 漲昨
  昨漲比 日RSV 分RSV 昨S S比 日DIF 分DIF 日D-M 分D-M 日MACD 分MACD YOY MOM EPS EPS年增率 券資比 券增量 借券增減 借券餘額
  資餘率 法人買賣超 股本 毛利率 營益率 淨利率 淨值 股價淨值比 評價 趨勢 本益比 殖利率 股東權益報酬率 資產報酬率 現金股利
  自由現金流 負債比率 業外營收比率 大戶比 大戶增比 散戶比 散戶增比 MA1 MA2 MA3 MA4 MA5 次高 次低 項次 收上 走上 排上 列上
  近上 短上 簡1 簡2 標上 轉上 強上 直上 極上 極2上 極3 極簡上 端上 錦上 M1 M2 M3 M4 M5 M6 M7 M01 M02 昨M1 昨M2 昨M3 普1 普2
  普3 普4 鼎1 鼎2 微上 基上 順上 振高上 振2 振今 有上 和上 中上 收合 走合 排合 列合 小合 昨合 前合 合變 總合 昨總 總變)
keys="-"
wanted=(周轉率 項次 金額 M5 普1 分RSV 日DIF MA1)
for c in "${wanted[@]}"; do add "$c"; done
# Then sort by the automatic-sort item (總量): 項次 numbers the rows as
# they stand after every re-sort.
keys="$keys,ENTER,S"

# Columns: 名稱 MA1 日DIF 分RSV 普1 M5 金額 項次 周轉率 買進 賣出 成交 ...;
# the rows with a price (成交, column 12).
priced() { cells | tail -n +2 | awk -F'\t' '$12 ~ /[0-9]/'; }
header_ok() { cells | head -n 1 | grep "^名稱	MA1	日DIF	分RSV	普1	M5	金額	項次	周轉率	買進	" >/dev/null; }
# A decimal cell: digits, a point, digits (the dump writes the small digits
# after a point), with a sign for the DIF. 周轉率 divides the volume by the
# share capital of the server's fundamentals database.
shown() {
  header_ok || return 1
  [ "$(priced | awk -F'\t' '$2 ~ /^[0-9]+\.[0-9]+$/ && $3 ~ /^-?[0-9]+\.[0-9]+$/ && $5 ~ /^[01]$/ &&
        $6 ~ /^[01]$/ && $7 ~ /^[0-9]+\.[0-9]+$/ && $9 ~ /^[0-9]+\.[0-9]+$/' | wc -l)" -ge 5 ] || return 1
  [ "$(priced | awk -F'\t' '$4 ~ /^[0-9]+\.[0-9]+$/' | wc -l)" -ge 5 ] || return 1
  # The amount the server counts, in hundred millions.
  [ "$(priced | awk -F'\t' '$7 != "0.00"' | wc -l)" -ge 3 ]
}
minute_rsv() { priced | awk -F'\t' '{print $1 "\t" $4}' | sort; }

run "$keys"
wait_for 150 shown || fail "the new columns never showed their values"
minute_rsv >"$work/rsv.first"
# The same stock's 分RSV changed (the sorted page may hold other stocks).
rsv_moved() { minute_rsv >"$work/rsv.now"; moved "$work/rsv.first" "$work/rsv.now"; }
wait_for 60 rsv_moved || fail "分RSV did not move while the server played trades"
# 項次 counts the sorted rows from the top (the dump writes the rows from
# the first one; a row without a stock shows no number).
numbered() {
  cells | tail -n +2 | awk -F'\t' '$1 != "" { n++; if ($8 != NR) bad = 1 } END { exit !(n >= 5 && !bad) }'
}
wait_for 30 numbered || fail "項次 does not number the rows from the top: $(cells | tail -n +2 | cut -f 8 | tr '\n' ' ')"
stop "the quote columns"
traced "無畫面成交明細表" && fail "the minute columns found no tick list"
echo "quote columns: MA1, 日DIF, 分RSV (moving), 普1, M5, 金額, 項次 and 周轉率 show their values"
