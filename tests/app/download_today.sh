# The history download screen's runs of one day past the close, for the
# scripts that choose a few kinds (source it after headless_program.sh).
# last_day FILE: the key of a day file's last 46-byte bar.
last_day() { od -An -t d2 -j $(( $(stat -c %s "$1") - 46 )) -N2 "$1" | tr -d ' '; }
# choose_then_download ROWS [BETWEEN]: 更改設定 with the keys ROWS on the
# kinds table (",SPACE,DOWN,..."), ESC stores the choices; once the test
# server's session has closed, a second start runs 每日電傳 (ESC, H, ENTER);
# between the two $work/before is touched and the function BETWEEN is run.
# The settings keys are all taken (and the last ESC has stored the choices)
# before the first start is stopped: a slow program (under a sanitizer) can
# still be on the kinds table when the server's session closes.
keys_taken() { log; [ "$(grep -cF '> [keys] ' "$work/log")" -ge "$1" ]; }
choose_then_download() {
  local keys="ESC,H,DOWN,ENTER$1,ESC"
  start "$keys"
  wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
  wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
  wait_for 150 keys_taken "$(tr ',' '\n' <<<"$keys" | grep -c .)" || fail "the download screen did not take every settings key"
  sleep 1
  stop "the settings"
  touch "$work/before"
  [ $# -lt 2 ] || "$2"
  start "ESC,H,ENTER"
}
