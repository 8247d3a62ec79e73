#!/usr/bin/env bash
# 電傳換版 on the history download screen (code 115), headless against the
# test quote server: the session of data kind 8 brings TEST.PKZ and its
# signature, the server's VER, PRINT, unknown word and DOS commands, and
# REVER; the signed package unpacks into the data root for the next start
# ("新版解壓縮中,請稍後.", "更版完畢,請重新啟動." and the box that asks for the
# system's restart), the DOS line is refused.
# Then a server that signs wrongly: the package is deleted, nothing is
# installed and the download is reported failed.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

# The installation's key beside the program, as scripts/run.sh writes it.
"$server" --publisher-key >"$(dirname "$bin")/twquote.pub" || fail "the test server gave no publisher key"

start_server "$server" --scenario tcp-realtime --tele-commands || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
# 電傳換版 is the third action.
start "ESC,H,DOWN,DOWN,ENTER"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 150 traced "新版本下載解壓完成" || fail "the new version was not installed"
log
grep -qF "新版解壓縮中,請稍後." "$work/log" || fail "the unpacking was not announced"
grep -qF "更版完畢,請重新啟動." "$work/log" || fail "the end of the installation was not announced"
grep -qF "新版雲梭星TEST版更版完畢,請重新啟動雲梭星." "$work/log" || fail "the installation's box did not say the system's restart"
grep -qF "[EXDB] DOS refused [rm -rf .]" "$work/log" || fail "the server's DOS line was not refused"
grep -qF "transfer request code=8 first=0 last=0" "$work/server.log" || fail "the server got no MODE answer of kind 8"
grep -qF "version answer TARN V6.37" "$work/server.log" || fail "the server got no version answer"
[ "$(iconv -f CP950 -t UTF-8 "$data/NEWVER.TXT" 2>/dev/null | tr -d '\r')" = "新版測試檔" ] ||
  fail "the package's file is not in the data root"
[ ! -e "$data/TEST.PKZ" ] || fail "the installed package was kept"
stop "the new version"

# A wrong signature.
rm -f "$data/NEWVER.TXT"
stop_server
start_server "$server" --scenario tcp-realtime --bad-signature || fail "the second test server did not start"
sed -i "s/^IP_ADDR=.*/IP_ADDR=$address\r/" "$data/CONFIG.DAT"
start "ESC,H,DOWN,DOWN,ENTER"
wait_for 150 traced "傳輸失敗！！" || fail "the download with a bad signature was not reported failed"
log
grep -qF "新版簽章不符" "$work/log" || fail "the signature's failure was not shown"
[ ! -e "$data/NEWVER.TXT" ] || fail "a package with a bad signature was installed"
[ ! -e "$data/TEST.PKZ" ] || fail "the package with a bad signature was kept"
stop "the bad signature"
echo "new version: the signed package installed into the data root, the wrongly signed one deleted"
