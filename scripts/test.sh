#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
# The scripted runs of the program (app.<name>) mostly wait for the test
# server's pace (an eighth of a core each on average). They start as soon as
# the programs they run are built, seven to a core; the rest of the build runs
# beside them at the lowest priority, on the CPU time the runs leave idle, so
# the runs keep their pace; then the test programs' own cases (at the normal
# priority: the thread tests set threads' priorities and read them back), in
# shares of a program's cases, six to a core: the end-to-end cases wait for
# the test server, and four to a core left a fifth of the CPU idle.
# Three runs to a core left the two-core machine idle for its last six
# minutes, while the last runs waited for their servers' clocks; five to a
# core kept it waiting on the runs' pace, each run there taking hardly longer
# than alone.
scripts=$((cores * 7 < 16 ? cores * 7 : 16))
cases=$((cores * 6))
# The cases' temporary folders are in memory where the machine has room for
# them: their data roots are thousands of small files made, synced and
# removed, which on a disk took a third of the cases' CPU time (in the
# kernel's inode allocation). The scripted runs keep theirs on the disk: a
# run over the full market holds almost 2 GB.
cases_tmp=""
if [ -d /dev/shm ] && [ -w /dev/shm ] &&
  [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -gt $((4 * 1024 * 1024)) ] 2>/dev/null; then
  # Open to every user as /tmp is: a test that drops its privileges still reaches its root.
  cases_tmp=$(mktemp -d /dev/shm/twquote-tests.XXXXXX) && chmod 1777 "$cases_tmp" || cases_tmp=""
fi
"$top/scripts/build.sh" --target tq_app_script_programs
cd "$top/build"
mkdir -p Testing
runs_log=$top/build/Testing/scripted_runs.log
ctest --output-on-failure -j"$scripts" -R '^app\.[a-z0-9_]+$' >"$runs_log" 2>&1 &
runs=$!
trap 'kill "$runs" 2>/dev/null || true; [ -z "$cases_tmp" ] || rm -rf "$cases_tmp"' EXIT
rc=0
if nice -n 19 "$top/scripts/build.sh"; then
  TMPDIR=${cases_tmp:-${TMPDIR:-/tmp}} ctest --output-on-failure -j"$cases" -E '^app\.[a-z0-9_]+$' || rc=1
else
  rc=1
fi
[ -z "$cases_tmp" ] || rm -rf "$cases_tmp"
wait "$runs" || rc=1
trap - EXIT
echo "The scripted runs ($runs_log):"
cat "$runs_log"
exit $rc
