#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "$top/build"
cores=$(nproc)
# The scripted runs of the program (app.<name>) mostly wait for the test
# server's pace (a fifth of a core each on average): three of them share a
# core, after the test programs' own cases have had the cores one each.
scripts=$((cores * 3 < 12 ? cores * 3 : 12))
rc=0
ctest --output-on-failure -j"$cores" -E '^app\.[a-z_]+$' || rc=1
ctest --output-on-failure -j"$scripts" -R '^app\.[a-z_]+$' || rc=1
exit $rc
