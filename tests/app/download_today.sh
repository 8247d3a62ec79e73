# The history download screen's runs of one day past the close, for the
# scripts that choose a few kinds (source it after headless_program.sh).
# last_day FILE: the key of a day file's last 46-byte bar.
last_day() { od -An -t d2 -j $(( $(stat -c %s "$1") - 46 )) -N2 "$1" | tr -d ' '; }
# choose_then_download ROWS [BETWEEN]: 更改設定 with the keys ROWS on the
# kinds table (",SPACE,DOWN,..."), ESC stores the choices; once the test
# server's session has closed, a second start runs 每日電傳 (ESC, H, ENTER);
# between the two $work/before is touched and the function BETWEEN is run.
choose_then_download() {
  start "ESC,H,DOWN,ENTER$1,ESC"
  wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
  wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
  stop "the settings"
  touch "$work/before"
  [ $# -lt 2 ] || "$2"
  start "ESC,H,ENTER"
}
