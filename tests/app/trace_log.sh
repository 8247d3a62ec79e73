#!/usr/bin/env bash
# The runs' trace converter (tracelog) against iconv: after every change of a
# Big5 trace (lines added, a line written in parts, bytes that are no Big5,
# the trace emptied, removed and written anew, the log removed) the log it
# keeps is byte for byte what `iconv -f CP950 -t UTF-8 -c` makes of the whole
# trace, and with a text its exit code is grep -qF's.
set -euo pipefail
tracelog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "trace log: $1"; exit 1; }
command -v iconv >/dev/null || fail "iconv not installed: the run calls it (scripts/install-deps.sh installs it)"
trace=$work/trace log=$work/log
big5() { printf '%s' "$1" | iconv -f UTF-8 -t CP950; }
# same STEP: the log, converted from where the last call left, is iconv's.
same() {
  "$tracelog" "$trace" "$log" || fail "$1: exit code $?"
  iconv -f CP950 -t UTF-8 -c "$trace" >"$work/whole" 2>/dev/null || true
  cmp -s "$work/whole" "$log" || { diff <(od -c "$work/whole") <(od -c "$log") | head -n 20; fail "$1: the log is not iconv's"; }
}
# finds STEP TEXT / lacks STEP TEXT: the exit code as grep -qF gives it.
finds() { "$tracelog" "$trace" "$log" "$2" || fail "$1: \"$2\" not found"; same "$1"; }
lacks() { ! "$tracelog" "$trace" "$log" "$2" || fail "$1: \"$2\" found"; same "$1"; }

lacks "no trace yet" "[大盤走勢]"
[ -e "$log" ] && [ ! -s "$log" ] || fail "no trace: the log is not empty"
big5 $'<12/31 09:00:00.001> [大盤走勢] IN 模式[0]\n' >"$trace"
finds "the first line" "[大盤走勢] IN 模式[0]"
big5 $'<12/31 09:00:00.002> [iQuoteMain] IN\n<12/31 09:00:00.003> [C_Quote_Data]vInitial商品[4]筆\n' >>"$trace"
finds "two lines more" "vInitial商品[4]筆"
# A line written in two parts: its first part is in the log, then the whole.
big5 '<12/31 09:00:00.004> [類股走勢] 有資料 加權' >>"$trace"
finds "half a line" "有資料 加權"
lacks "half a line" "加權[12]筆"
big5 $'[12]筆\n' >>"$trace"
finds "the line's end" "有資料 加權[12]筆"
# The half line ended in the middle of a character: its first byte only.
big5 '<12/31 09:00:00.005> 委買' | head -c -1 >>"$trace"
same "half a character"
big5 '買' | tail -c 1 >>"$trace"
printf '\n' >>"$trace"
finds "the character's end" "委買"
# Bytes that are no Big5: a lead byte before the line end, 0x80, 0xFF.
printf '<12/31 09:00:00.006> bad \xa4\n<12/31 09:00:00.007> \x80 and \xff end\n' >>"$trace"
same "bytes that are no Big5"
big5 $'<12/31 09:00:00.008> 成交\n' >>"$trace"
finds "after the bad bytes" "成交"
lacks "a text never traced" "[大盤分析]"
# Emptied, then written again past where the converter had come.
: >"$trace"
lacks "the trace emptied" "[大盤走勢]"
for i in 1 2 3 4 5 6 7 8; do big5 "<12/31 09:01:0$i.000> [大盤分析] IN 第${i}次"$'\n' >>"$trace"; done
finds "the emptied trace written again" "第8次"
lacks "the emptied trace written again" "模式[0]"
: >"$trace"
for i in 1 2 3 4 5 6 7 8 9; do big5 "<12/31 09:02:0$i.000> [大盤分析] OUT 第${i}次 and more than before"$'\n' >>"$trace"; done
finds "emptied and written past the old length between two calls" "OUT 第9次"
lacks "emptied and written past the old length between two calls" "IN 第8次"
# Removed and made again (a new start of the program), the log kept.
rm -f "$trace"
lacks "the trace removed" "第9次"
big5 $'<12/31 09:03:00.000> [iQuoteMain] OUT\n' >"$trace"
finds "a new trace" "[iQuoteMain] OUT"
# The log removed by the run: made whole again.
rm -f "$log"
finds "the log removed" "[iQuoteMain] OUT"
# A trace of several blocks of the converter's buffer.
for i in $(seq 4000); do echo "<12/31 09:04:00.000> [C_Quote_Data] 第${i}筆 成交 委買 委賣"; done | iconv -f UTF-8 -t CP950 >>"$trace"
finds "a long trace" "第4000筆"
# A text asked for at every poll until it comes, the last time in a line
# written in two parts.
lacks "a text not yet traced" "[iQuoteMain] IN 第4001筆"
big5 $'<12/31 09:04:01.000> [C_Quote_Data] 第4001筆\n<12/31 09:04:01.000> [iQuoteMain]' >>"$trace"
lacks "a text not yet traced, half of it" "[iQuoteMain] IN 第4001筆"
big5 $' IN 第4001筆\n' >>"$trace"
finds "a text traced at last" "[iQuoteMain] IN 第4001筆"
lacks "another text" "第4002筆"
echo "trace log: the log follows the trace as iconv converts it whole, through partial lines, bad bytes, emptying and removal"
