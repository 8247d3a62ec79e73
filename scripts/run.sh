#!/usr/bin/env bash
# Builds and starts the terminal on its embedded default: the test quote
# server on loopback and a data root under ./data. The server plays the
# "tcp-realtime" scenario (TWQUOTE_SCENARIO) of the full simulated market
# on 127.0.0.1 (TWQUOTE_SERVER_ADDRESS; more switches in
# TWQUOTE_SERVER_ARGS) and stops when the terminal ends; its log is
# data/quoteserver.log. It plays the back office's trade reports of the demo
# account 1234 (TWQUOTE_TRADE_ACCOUNTS).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
data="${TWQUOTE_DATA:-$top/data}"
address="${TWQUOTE_SERVER_ADDRESS:-127.0.0.1}"
scenario="${TWQUOTE_SCENARIO:-tcp-realtime}"
mkdir -p "$data"
# A data root without history gets the simulated market's (the same seed
# and universe as the server: three years of day bars ending at today's
# references, the week and month bars, minute bars of the last days).
if [ ! -e "$data/HIS" ] && [ ! -e "$data/his" ] && [ -x "$top/build/tools/mkhistory/mkhistory" ]; then
  "$top/build/tools/mkhistory/mkhistory" --data "$data" --universe full
fi
# The screen fonts are generated at build time.
[ -e "$data/SCREEN" ] || ln -sfn "$top/build/SCREEN" "$data/SCREEN"
# A fresh data root points the terminal at the test server and logs in at
# start; a configured one keeps its settings, only an empty server address
# is filled in.
# The trade reports are on, watching the demo account of mkhistory's
# ACCOUNT.SAV, and the back office's password key is the test server's
# (the demo account 00001234 logs in with 1234).
config="$data/CONFIG.DAT"
if [ ! -e "$config" ]; then
  passkey=$("$top/build/tools/quoteserver/quoteserver" --demo-deal-passkey 2>/dev/null || true)
  printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\nUSED_DEAL=Y\r\nIPX_DEAL=Y\r\nAUTO_READ_DEAL=Y\r\n' "$address" >"$config"
  [ -z "$passkey" ] || printf 'DEAL_PASSKEY=%s\r\n' "$passkey" >>"$config"
else
  sed -i "s/^IP_ADDR=\r\?$/IP_ADDR=$address\r/" "$config"
fi
server_pid=""
if [ -x "$top/build/tools/quoteserver/quoteserver" ]; then
  # The installation's publisher key: the test server signs its new-version
  # package with the matching test key.
  "$top/build/tools/quoteserver/quoteserver" --publisher-key >"$top/build/src/app/twquote.pub"
  # shellcheck disable=SC2086 # the extra switches are words
  "$top/build/tools/quoteserver/quoteserver" --address "$address" --scenario "$scenario" \
    --universe full --trade-reports "${TWQUOTE_TRADE_ACCOUNTS:-1234}" ${TWQUOTE_SERVER_ARGS:-} \
    >"$data/quoteserver.log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
fi
"$top/build/src/app/twquote" --data "$data" "$@"
