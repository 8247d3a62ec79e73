#!/usr/bin/env bash
# Builds and starts the terminal on its embedded default: the test quote
# server on loopback and a data root under ./data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
data="${TWQUOTE_DATA:-$top/data}"
mkdir -p "$data"
# The screen fonts are generated at build time.
[ -e "$data/SCREEN" ] || ln -sfn "$top/build/SCREEN" "$data/SCREEN"
server_pid=""
if [ -x "$top/build/tools/quoteserver/quoteserver" ]; then
  "$top/build/tools/quoteserver/quoteserver" --data "$data" &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
fi
"$top/build/src/app/twquote" --data "$data" "$@"
