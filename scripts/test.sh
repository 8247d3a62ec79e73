#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
# The scripted runs of the program (app.<name>) mostly wait for the test
# server's pace (a fifth of a core each on average). They start as soon as
# the programs they run are built, three to a core; the rest of the build runs
# beside them at the lowest priority, on the CPU time the runs leave idle, so
# the runs keep their pace; then the test programs' own cases (at the normal
# priority: the thread tests set threads' priorities and read them back), four
# to a core: a case is mostly its process's start and end, the end-to-end ones
# wait for the test server, and two to a core left a third of the CPU idle.
scripts=$((cores * 3 < 12 ? cores * 3 : 12))
cases=$((cores * 4))
"$top/scripts/build.sh" --target tq_app_script_programs
cd "$top/build"
mkdir -p Testing
runs_log=$top/build/Testing/scripted_runs.log
ctest --output-on-failure -j"$scripts" -R '^app\.[a-z0-9_]+$' >"$runs_log" 2>&1 &
runs=$!
trap 'kill "$runs" 2>/dev/null || true' EXIT
rc=0
if nice -n 19 "$top/scripts/build.sh"; then
  ctest --output-on-failure -j"$cases" -E '^app\.[a-z0-9_]+$' || rc=1
else
  rc=1
fi
wait "$runs" || rc=1
trap - EXIT
echo "The scripted runs ($runs_log):"
cat "$runs_log"
exit $rc
