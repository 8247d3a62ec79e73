# Shared by the end-to-end scripts: a bounded wait, the test quote server
# on a loopback address of its own, and the cleanup of the program, the
# server and the work folder. Source it with $work set.

server_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: polls the command every 0.2 s.
wait_for() {
  local limit=$(( $1 * 5 ))
  shift
  for _ in $(seq "$limit"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# start_server BINARY [ARGS...]: sets $address and $server_pid. All of
# 127/8 is loopback, so parallel runs keep their fixed ports apart.
start_server() {
  local bin=$1
  shift
  server_pid=""
  for _ in 1 2 3 4 5 6 7 8; do
    address=127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))
    "$bin" --address "$address" "$@" >"$work/server.log" 2>&1 &
    server_pid=$!
    _started() { grep -q "^listening on" "$work/server.log" 2>/dev/null || ! kill -0 "$server_pid" 2>/dev/null; }
    wait_for 30 _started || return 1
    grep -q "^listening on" "$work/server.log" 2>/dev/null && return 0
    wait "$server_pid" || true
    server_pid=""
  done
  return 1
}
