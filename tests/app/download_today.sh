# The history download screen's runs of one day past the close, for the
# scripts that choose a few kinds (source it after headless_program.sh).
# last_day FILE: the key of a day file's last 46-byte bar.
last_day() { od -An -t d2 -j $(( $(stat -c %s "$1") - 46 )) -N2 "$1" | tr -d ' '; }
# choose_then_download ROWS [BETWEEN]: 更改設定 with the keys ROWS on the
# kinds table (",SPACE,DOWN,..."), ESC stores the choices; once the test
# server's session has closed, a second start runs 每日電傳 (ESC, H, ENTER);
# between the two $work/before is touched and the function BETWEEN is run.
# The first start ends only once the program took every key (a "[keys]"
# line each) and a moment more for the last ESC to store the choices: a
# slow settings dialog (a sanitizer's pace) still had keys to take when
# the session closed, and the choices were never stored.
choose_then_download() {
  local keys="ESC,H,DOWN,ENTER$1,ESC" n
  n=$(tr ',' '\n' <<<"$keys" | grep -c .)
  start "$keys"
  wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
  wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
  keys_taken() { log; [ "$(grep -cF "[keys]" "$work/log")" -ge "$n" ]; }
  wait_for 150 keys_taken || fail "the settings took $(grep -cF "[keys]" "$work/log") of their $n keys"
  settle 1
  stop "the settings"
  touch "$work/before"
  [ $# -lt 2 ] || "$2"
  start "ESC,H,ENTER"
}
