# Shared by the scripts that add columns to a quote grid through its column
# dialog, against the test quote server, over a data root whose day, week and
# minute histories mkhistory wrote. Set $name (for the messages) and $dump
# (the cell dump file the grid writes below $work: cells.0 for the quote main
# screen, cells.kind for the sector screen's stock grid), then source it with
# the program, the server and mkhistory as $1 $2 $3. It starts the server
# (its day starts at 10:00, so that stocks trade whatever the hour the test
# runs) and writes CONFIG.DAT with the derived columns switched on and the
# lines of $config.
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "$name: $1"
  [ -e "$work/$dump" ] && iconv -f CP950 -t UTF-8 -c "$work/$dump" | head -n 12
  [ -e "$work/log" ] && tail -n 30 "$work/log"
  exit 1
}
. "$(dirname "${BASH_SOURCE[0]}")/loopback_server.sh"

history_root --universe full --days 150 --minute-days 2
start_server "$server" --scenario tcp-realtime --universe full --start 10:00 --speed 5 || fail "the test server did not start"
# shellcheck disable=SC2086
program_data IsPennaflexVersion=Y BullIndexSwitch=Y DayRSVSwitch=Y9 MinRSVSwitch=Y9 \
  DayM1Switch=Y5 DayM2Switch=Y10 DayM3Switch=Y20 DayM4Switch=Y60 DayM5Switch=Y120 ${config:-}
. "$(dirname "${BASH_SOURCE[0]}")/headless_program.sh"

# add TITLE: the keys that take TITLE from the dialog's offered list ($offered,
# in the dialog's order) onto the grid: from the nearer end of the list (HOME,
# DOWN to it or END, UP to it), INS (before the grid's cursor row, so the last
# one added stands first); the list closes up behind it. The program plays one
# key at a time, so the shorter way keeps the run short on a loaded machine.
add() {
  local want=$1 i n
  n=${#offered[@]}
  for i in "${!offered[@]}"; do
    if [ "${offered[$i]}" = "$want" ]; then
      if [ "$i" -le $((n - 1 - i)) ]; then
        keys="$keys,HOME"
        for _ in $(seq "$i"); do keys="$keys,DOWN"; done
      else
        keys="$keys,END"
        for _ in $(seq $((n - 1 - i))); do keys="$keys,UP"; done
      fi
      keys="$keys,INS"
      offered=("${offered[@]:0:$i}" "${offered[@]:$((i + 1))}")
      return
    fi
  done
  fail "$want is not offered"
}
# The dump's header and rows in UTF-8.
cells() { iconv -f CP950 -t UTF-8 -c "$work/$dump" 2>/dev/null || true; }
# run KEYS: the program with the cell dump, keys given once (a first start
# restarts on the server's name table and plays them after it).
run() {
  rm -f "$work/$dump"
  TWQUOTE_CELL_DUMP="$work/cells" start "$1"
}
# moved FIRST NOW: some name of FIRST (name TAB value lines) stands in NOW
# with another value.
moved() {
  awk -F'\t' 'NR == FNR { v[$1] = $2; next } ($1 in v) && v[$1] != $2 { found = 1 } END { exit !found }' "$1" "$2"
}
