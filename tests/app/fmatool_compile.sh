#!/usr/bin/env bash
# The formula tool as a new user tries it: a group source compiles into a
# group file; a faulty one reports its line and leaves no group file.
set -euo pipefail
fmatool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "fmatool compile: $1"
  exit 1
}
command -v python3 >/dev/null || fail "python3 not installed: the run calls it (scripts/install-deps.sh installs it)"

printf '#GroupName="mine"\r\n#public:\r\n[day5]_12=stk.c+1;\r\nup=c>ma(c,5) && v>1000;\r\n#private:\r\nh=2*3;\r\n' >"$work/mine.txt"
out=$("$fmatool" compile "$work/mine.txt") || fail "a good source failed: $out"
[ "$out" = "$work/mine.fma: 3 formulas" ] || fail "unexpected report: $out"
[ -s "$work/mine.fma" ] || fail "no group file"
# Python's zlib reads the group file as the layout says: block A inflates
# to its announced size, the 297-byte group header (the name first), the
# 136-byte formula headers and the comments; every formula block inflates
# to the plain size its 16-byte index entry announces.
check=$(python3 - "$work/mine.fma" <<'PY'
import struct, sys, zlib
b = open(sys.argv[1], "rb").read()
total, kind, count = struct.unpack_from("<IhB", b, 0)
ent = {struct.unpack_from("<H", b, 7 + 6 * k)[0]: struct.unpack_from("<HH", b, 9 + 6 * k) for k in range(count)}
n, L = ent[1][1], ent[5][1]
C, P = struct.unpack_from("<II", b, 43)
a = zlib.decompress(b[51:51 + C])
ok = total == len(b) and kind == 3 and len(a) == P == 297 + 136 * n + L and a[:5] == b"mine\0"
at = 51 + C
for i in range(n):
    pos, c, p = struct.unpack_from("<III", b, at + 16 * i)
    ok = ok and len(zlib.decompress(b[pos:pos + c])) == p
print("ok" if ok else "bad")
PY
) || fail "python could not read the group file"
[ "$check" = ok ] || fail "the group file's blocks do not inflate as its layout announces"

printf 'a=1;\nb=(2;\nc=3;\n' >"$work/bad.txt"
rc=0
out=$("$fmatool" compile "$work/bad.txt" --out "$work/bad.fma") || rc=$?
[ "$rc" = 1 ] || fail "a syntax error ended with $rc"
[ "$out" = "line 2: 語法錯誤 : 第'2'行語法有誤 導致';'無法處理 ... " ] || fail "unexpected error: $out"
[ ! -e "$work/bad.fma" ] || fail "a failed compile wrote a group file"

printf '#foo:\na=1;\n' >"$work/section.txt"
rc=0
out=$("$fmatool" compile "$work/section.txt") || rc=$?
[ "$rc" = 1 ] || fail "an unknown section ended with $rc"
case "$out" in
  "line 1: "*"... [ #foo: ]沒有定義") ;;
  *) fail "unexpected section error: $out" ;;
esac
echo "fmatool compile: ok"
