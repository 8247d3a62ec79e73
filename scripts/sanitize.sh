#!/usr/bin/env bash
# The whole suite under a sanitizer: scripts/sanitize.sh [tsan|asan] builds
# the preset (build-tsan or build-asan) and runs every test, the scripted
# runs of the program included, then prints each distinct report once (its
# kind and first frame in src/) and last "N distinct reports". Exits 1 when
# a test failed or a sanitizer reported. SANITIZE_JOBS sets the jobs of the
# build and of ctest (default: the cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-tsan}
case "$preset" in
  tsan | asan) ;;
  *) echo "usage: $0 [tsan|asan]" >&2; exit 2 ;;
esac
jobs=${SANITIZE_JOBS:-$(nproc)}
build=$top/build-$preset
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build "$build" -j"$jobs"

# Every program writes its reports into the folder (one file a process); a
# scripted run reads its programs' reports itself and copies them there.
reports=$build/Testing/sanitizer
rm -rf "$reports"
mkdir -p "$reports"
export TQ_SANITIZER_REPORTS=$reports
# The thread sanitizer goes on after a report, so that one run shows them
# all; the address and undefined-behaviour sanitizers stop the program at
# the first (the suite goes on with the next test).
export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:log_path=$reports/report"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:log_path=$reports/report"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/report"

log=$build/Testing/sanitize.log
rc=0
ctest --test-dir "$build" -j"$jobs" --output-on-failure >"$log" 2>&1 || rc=1
grep -E "tests passed|tests failed" "$log" || true
if [ "$rc" != 0 ]; then
  echo "Failed (the whole output in $log):"
  sed -n '/^The following tests FAILED:/,$p' "$log" | tail -n +2 | grep -v "^Errors while running" || true
fi

shopt -s nullglob
# The undefined-behaviour sanitizer beside the address sanitizer writes to
# the program's error output: the suite's output holds those reports.
grep -aE "^[^ ]+:[0-9]+:[0-9]+: runtime error: " "$log" >"$reports/undefined-behaviour" || rm -f "$reports/undefined-behaviour"
files=("$reports"/*)
count=0
if [ ${#files[@]} -gt 0 ]; then
  distinct=$(awk -v top="$top" -f "$top/tests/app/sanitizer_reports.awk" "${files[@]}" | sort | uniq -c | sort -rn)
  if [ -n "$distinct" ]; then
    echo "Reports (times seen, kind and first frame; the files in $reports):"
    echo "$distinct"
    count=$(wc -l <<<"$distinct")
  fi
fi
[ "$count" = 0 ] || rc=1
echo "$count distinct reports"
exit $rc
