# Shared by the end-to-end scripts that own only the program and the test
# server: the cleanup of both and of the work folder, then the waits and the
# server start of session_lib.sh, and the program's data folder (written by
# mkhistory where the script wants a history). Source it with $work set.

server_pid=""
program_pid=""
cleanup() {
  local rc=$? p
  for p in "$program_pid" "$server_pid"; do
    [ -n "$p" ] || continue
    kill "$p" 2>/dev/null || true
    ended_within 120 "$p" || true
  done
  # A sanitizer's report fails the run, whatever its checks found; so does
  # a stand-in the program traced.
  sanitizer_check || rc=1
  standin_check || rc=1
  # What the run's programs left of their shared objects.
  [ -z "${TWQUOTE_SHARED_SCOPE:-}" ] || rm -f /dev/shm/"$TWQUOTE_SHARED_SCOPE"*
  # The work folder is deleted by a process of its own, apart from the run's
  # output and process group: its data root holds tens of thousands of
  # history files, and on a disk that discards each file's blocks as it goes
  # the deletion took minutes on a loaded machine, after every check had
  # passed and both processes had ended.
  setsid rm -rf "$work" </dev/null >/dev/null 2>&1 &
  exit "$rc"
}
trap cleanup EXIT

# fail TEXT: the script's name and TEXT, then the end of the program's trace;
# exit 1. A script with more to show defines its own before sourcing this.
declare -F fail >/dev/null || fail() {
  echo "$(basename "$0" .sh | tr _ ' '): $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}

. "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

# program_data [LINE...]: the program's data folder $data ($work/data) with a
# frames folder beside it, and a CONFIG.DAT that names the test server's
# $address and logs in by itself, then the lines given.
program_data() {
  data=$work/data
  mkdir -p "$data" "$work/frames"
  {
    printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address"
    [ $# -eq 0 ] || printf '%s\r\n' "$@"
  } >"$data/CONFIG.DAT"
}
# history_root ARG...: $data ($work/data) with a frames folder beside it, as
# program_data makes it, and the histories $mkhistory writes there with the
# ARGs given (its output in $work/mkhistory.log). The history is the small
# universe's, the test server's own, unless the ARGs name another (a run over
# the full market gives --universe full to both). Its --days and
# --minute-days go to every test server start_server starts later
# ($history_days), so that the server's past days are the history's.
history_root() {
  data=$work/data
  mkdir -p "$data" "$work/frames"
  local arg universe="" previous=""
  history_days=()
  for arg in "$@"; do
    [ "$arg" != --universe ] || universe=y
    case $previous in --days | --minute-days) history_days+=("$previous" "$arg") ;; esac
    previous=$arg
  done
  [ -n "$universe" ] || set -- --universe small "$@"
  write_history "$data" "$@" >"$work/mkhistory.log" 2>&1 || fail "mkhistory failed: $(tail -c 600 "$work/mkhistory.log")"
}
# write_history FOLDER ARG...: what `$mkhistory --data FOLDER ARG...` writes,
# and its output. A full market's history is tens of thousands of files and
# half a minute of CPU, and many runs ask for the same one: with
# $TQ_HISTORY_CACHE set (the build sets it for its runs), the first run that
# asks writes it into its own folder and packs it there, under a key of the
# mkhistory binary, the arguments and the date it writes for; the others
# unpack a copy into their own folder (a run changes its history: no run sees
# another's). A lock per key makes the others wait for the first; FOLDER
# holding anything already is written by mkhistory itself, as is everything
# without the cache or without zstd.
write_history() {
  local folder=$1 arg dated=""
  shift
  for arg in "$@"; do [ "$arg" != --date ] || dated=y; done
  # mkhistory writes for the run's day unless told otherwise: the key names the day.
  [ -n "$dated" ] || set -- "$@" --date "$run_date"
  if [ -z "${TQ_HISTORY_CACHE:-}" ] || ! command -v zstd >/dev/null || [ -n "$(ls -A "$folder" 2>/dev/null)" ]; then
    "$mkhistory" --data "$folder" "$@"
    return
  fi
  mkdir -p "$TQ_HISTORY_CACHE" "$folder" || return
  local program key entry
  # The binary by its inode, size and time (hashing its 20 MB took more CPU
  # than unpacking a small history).
  program=$(stat -L -c '%i-%s-%.9Y' "$mkhistory") || return
  program=${program//./-}
  key=$program-$(printf '%s\n' "$@" | sha256sum | cut -c1-16)
  entry=$TQ_HISTORY_CACHE/$key
  (
    flock -s 9
    if [ ! -s "$entry/history.tar.zst" ]; then
      flock -x 9
      if [ ! -s "$entry/history.tar.zst" ]; then
        forget_histories "$program"
        rm -rf "$entry" "$entry.new"
        mkdir -p "$entry.new" &&
          printf '%s\n' "$@" >"$entry.new/arguments" &&
          "$mkhistory" --data "$folder" "$@" >"$entry.new/output" 2>&1 &&
          tar -C "$folder" -cf - . | zstd -q -1 -o "$entry.new/history.tar.zst" &&
          mv -T "$entry.new" "$entry" || { cat "$entry.new/output" 2>/dev/null; rm -rf "$entry.new"; exit 1; }
        cat "$entry/output"
        exit 0
      fi
      flock -s 9
    fi
    # Unpacked files dated now, as mkhistory's own would be.
    zstd -q -dc "$entry/history.tar.zst" | tar -C "$folder" -x -m --no-same-owner -f - || exit 1
    cat "$entry/output"
  ) 9>"$entry.lock"
}
# forget_histories PROGRAM: removes the packed histories of another mkhistory
# binary or of another day, those no run is unpacking.
forget_histories() {
  local lock entry today=$run_date
  for lock in "$TQ_HISTORY_CACHE"/*.lock; do
    entry=${lock%.lock}
    [ -d "$entry" ] || [ -d "$entry.new" ] || continue
    case $entry in "$TQ_HISTORY_CACHE/$1"-*) grep -qxF -- "$today" "$entry/arguments" 2>/dev/null && continue ;; esac
    ( flock -x -n 8 && rm -rf "$entry" "$entry.new" ) 8>"$lock" || true
  done
}
# opened N: the quote main screen was entered N times so far.
opened() { log; [ "$(grep -cF "[iQuoteMain] IN" "$work/log")" -ge "$1" ]; }
# keep_frame NAME: the first screen's frame copied to $work/NAME.png; true once
# the copy reads as a whole PNG (a frame being written does not).
keep_frame() { needs convert; cp "$work/frames/screen0.png" "$work/$1.png" 2>/dev/null && convert "$work/$1.png" info: >/dev/null 2>&1; }
