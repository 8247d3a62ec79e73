# Shared by the scripts that run the headless terminal on the quote main
# screen (code 144) against the test server, several times over one data
# root: a run with scripted keys, its stop, the rows of the cell dump and a
# kept frame. Source it after loopback_server.sh with $work, $bin and $data
# set and a fail function defined.

. "$(dirname "${BASH_SOURCE[0]}")/headless_program.sh"
# run KEYS: start KEYS with the cell dump of the first screen in $work/cells.0.
run() {
  rm -f "$work/cells.0"
  TWQUOTE_CELL_DUMP="$work/cells" start "$1"
}
cells() { iconv -f CP950 -t UTF-8 -c "$work/cells.0" 2>/dev/null || true; }
# The rows' names, and the names of the rows with a trade (成交, column 4: a price, or the
# trend mark ★ that the trading-state packets of the test server's third listed stock put there).
names() { cells | tail -n +2 | cut -f1 | sort | tr '\n' ' '; }
live() { cells | tail -n +2 | awk -F'\t' '$4 ~ /[0-9]|★/ { print $1 }' | sort | tr '\n' ' '; }
# The newest frame copied as $1.png (and to $TQ_SNAPSHOT_DIR when set).
snapshot() {
  local now
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "no frame of $1"
  wait_for 30 keep_frame "$1" || fail "the frame of $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/" || true
}
# The first start restarts on the server's name table: later runs have it at once.
first_start() {
  run ""
  wait_for 120 opened 1 || fail "the quote main screen did not open"
  wait_for 60 traced "iReadX_StockName[1]" || fail "no stock name table"
  stop "the first start"
}
