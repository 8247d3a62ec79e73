#!/usr/bin/env bash
# Builds and starts the terminal on its embedded default: the test quote
# server on loopback and a data root under ./data. The server plays the
# "tcp-realtime" scenario (TWQUOTE_SCENARIO) of the full simulated market
# on 127.0.0.1 (TWQUOTE_SERVER_ADDRESS; more switches in
# TWQUOTE_SERVER_ARGS) and stops when the terminal ends; its log is
# data/quoteserver.log. It plays the back office's trade reports of the demo
# account 1234 (TWQUOTE_TRADE_ACCOUNTS). With TWQUOTE_BUILD_DIR it runs the
# programs already built there, without building.
# TERM, INT and HUP end the terminal and the server, then the command.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TWQUOTE_BUILD_DIR:-}
if [ -z "$build" ]; then
  "$top/scripts/build.sh"
  build=$top/build
fi
data="${TWQUOTE_DATA:-$top/data}"
address="${TWQUOTE_SERVER_ADDRESS:-127.0.0.1}"
scenario="${TWQUOTE_SCENARIO:-tcp-realtime}"
mkdir -p "$data"
# A data root without history gets the simulated market's (the same seed
# and universe as the server: three years of day bars ending at today's
# references, the week and month bars, minute bars of the last days).
if [ ! -e "$data/HIS" ] && [ ! -e "$data/his" ] && [ -x "$build/tools/mkhistory/mkhistory" ]; then
  "$build/tools/mkhistory/mkhistory" --data "$data" --universe full
fi
# The screen fonts are generated at build time.
[ -e "$data/SCREEN" ] || ln -sfn "$build/SCREEN" "$data/SCREEN"
# A fresh data root points the terminal at the test server and logs in at
# start; a configured one keeps its settings, only an empty server address
# is filled in.
# The trade reports are on, watching the demo account of mkhistory's
# ACCOUNT.SAV, and the back office's password key is the test server's
# (the demo account 00001234 logs in with 1234).
config="$data/CONFIG.DAT"
if [ ! -e "$config" ]; then
  passkey=$("$build/tools/quoteserver/quoteserver" --demo-deal-passkey 2>/dev/null || true)
  printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\nUSED_DEAL=Y\r\nIPX_DEAL=Y\r\nAUTO_READ_DEAL=Y\r\n' "$address" >"$config"
  [ -z "$passkey" ] || printf 'DEAL_PASSKEY=%s\r\n' "$passkey" >>"$config"
else
  sed -i "s/^IP_ADDR=\r\?$/IP_ADDR=$address\r/" "$config"
fi
server_pid=""
program_pid=""
if [ -x "$build/tools/quoteserver/quoteserver" ]; then
  # The installation's publisher key: the test server signs its new-version
  # package with the matching test key. Written aside and moved in: a
  # terminal starting meanwhile reads the whole key or the old one.
  "$build/tools/quoteserver/quoteserver" --publisher-key >"$build/src/app/twquote.pub.$$"
  mv -f "$build/src/app/twquote.pub.$$" "$build/src/app/twquote.pub"
  # shellcheck disable=SC2086 # the extra switches are words
  "$build/tools/quoteserver/quoteserver" --address "$address" --scenario "$scenario" \
    --universe full --trade-reports "${TWQUOTE_TRADE_ACCOUNTS:-1234}" ${TWQUOTE_SERVER_ARGS:-} \
    >"$data/quoteserver.log" 2>&1 &
  server_pid=$!
  trap '[ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; } || true' EXIT
fi
# A signal to the command: the terminal gets TERM (its own orderly end) and
# is waited for (a shell killed by the signal left it running), the EXIT
# trap ends the server. The terminal runs as a child waited for, so that the
# trap runs at once; it keeps the command's input.
on_signal() {
  trap - "$1"
  [ -z "$program_pid" ] || { kill -TERM "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; }
  program_pid=""
  exit "$2"
}
trap 'on_signal TERM 143' TERM
trap 'on_signal INT 130' INT
trap 'on_signal HUP 129' HUP
"$build/src/app/twquote" --data "$data" "$@" <&0 &
program_pid=$!
rc=0
wait "$program_pid" || rc=$?
program_pid=""
exit "$rc"
