#!/usr/bin/env bash
# The quote blocks of the other markets on the quote main screen (code 144),
# headless against the test quote server: C_F3 warrants, C_F2 emerging
# stocks, A_F2 index futures, A_F6 stock futures and A_F5 the indexes each
# build their block with its title and columns; the warrants, emerging
# stocks and indexes list the server's commodities. Each block's frame is
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# block KEY NAME TEXT: the program with one key, until the block traced TEXT
# and a later frame is kept.
block() {
  start "$1"
  wait_for 120 opened 2 || fail "$1 did not rebuild the quote main screen"
  wait_for 30 traced "$3" || fail "$1: the $2 block did not trace \"$3\""
  local now
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "$1: no frame of the $2 block"
  # A frame being written is not a whole PNG yet: copy until one reads.
  kept() { cp "$work/frames/screen0.png" "$work/$1.png" && convert "$work/$1.png" info: >/dev/null 2>&1; }
  wait_for 30 kept "$2" || fail "$1: the frame of the $2 block does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$2.png" "$TQ_SNAPSHOT_DIR/" || true
  stop "$1"
  grep -qF "未知盤別" "$work/log" && fail "$1 fell back to the listed block"
  return 0
}

# The first start restarts on the server's name table: later runs reuse it.
block C_F3 warrants "[C_Quote_Data]vInitial商品[2]筆"
block C_F2 emerging "[C_Quote_Data]vInitial商品[2]筆"
block A_F2 futures "[C_Quote_Futures]"
block A_F6 stockfutures "[C_Quote_Futures]"
block A_F5 indexes "[C_Quote_Data]vInitial商品["
grep -F "[C_Quote_Data]vInitial商品[0]" "$work/log" && fail "the index block lists no index"
echo "market blocks: C_F3, C_F2, A_F2, A_F6 and A_F5 each built their block"
