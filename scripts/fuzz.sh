#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour
# sanitizers, in build-fuzz) and fuzzes each for SECONDS (60 without one),
# seeded from its committed corpus, at most one target a core:
#   scripts/fuzz.sh [--merge] [SECONDS] [TARGET...]
# Without TARGETs every target runs. Each target's run is under
# $FUZZ_OUT/<target>/ (build-fuzz/runs): the inputs it reached in new/, its
# log, and each finding minimized as min-<crash|timeout|oom|leak>-<sha1>.
# A line a target: executions, inputs a second, coverage (edges/features) and
# findings.
# --merge: the new inputs that reach edges the committed corpus does not
# (-merge=1, smallest first) join it as cov-<sha1>, at most $FUZZ_MERGE_FILES
# files and $FUZZ_MERGE_BYTES bytes a target.
# FUZZ_JOBS (the cores, at most), FUZZ_NICE (10) and FUZZ_TIMEOUT (an input's
# seconds, 5) set how it shares the machine. The targets' private data roots
# go under $TMPDIR, /dev/shm when unset (the database targets write and sync
# files for every input).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
jobs=${FUZZ_JOBS:-$(nproc)}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: FUZZ_JOBS must be a positive number" >&2; exit 2; }
[ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)
out=${FUZZ_OUT:-$top/build-fuzz/runs}
merge_files=${FUZZ_MERGE_FILES:-100}
merge_bytes=${FUZZ_MERGE_BYTES:-8192}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (Debian: clang, libclang-rt-14-dev)" >&2; exit 2; }

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTQ_BUILD_FUZZ=ON -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
build=()
for t in "${targets[@]}"; do build+=("fuzz_$t"); done
cmake --build build-fuzz -j"$jobs" --target "${build[@]}"

# One target: the run, each finding minimized, the merge, its summary line.
run_one() {
  local t=$1 dir="$out/$1" bin="$top/build-fuzz/tests/fuzz/fuzz_$1" corpus="$top/tests/fuzz/corpus/$1"
  local seeds=()
  rm -rf "$dir"
  mkdir -p "$dir/new" "$dir/found"
  [ -d "$corpus" ] && seeds=("$corpus")
  nice -n "$nice" "$bin" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$dir/found/" "$dir/new" "${seeds[@]}" >"$dir/log" 2>&1 || true
  local f n=0
  for f in "$dir"/found/*; do
    [ -e "$f" ] || continue
    n=$((n + 1))
    nice -n "$nice" "$bin" -minimize_crash=1 -max_total_time=60 -timeout="$timeout" -rss_limit_mb=2560 \
      -exact_artifact_path="$dir/min-$(basename "$f")" "$f" >"$dir/minimize-$(basename "$f").log" 2>&1 || true
    [ -e "$dir/min-$(basename "$f")" ] || cp "$f" "$dir/min-$(basename "$f")"
  done
  local added=0
  if [ "$merge" = 1 ] && [ "$n" = 0 ]; then
    # The committed corpus first: what it already reaches adds nothing.
    # Edges alone (no hit counters), so that the corpora stay small.
    rm -rf "$dir/merged"
    mkdir -p "$corpus"
    cp -r "$corpus" "$dir/merged"
    nice -n "$nice" "$bin" -merge=1 -use_counters=0 -timeout="$timeout" -rss_limit_mb=2560 "$dir/merged" "$dir/new" \
      >"$dir/merge.log" 2>&1 || true
    local bytes=0 size name
    while read -r size name; do
      [ -e "$corpus/$name" ] && continue
      [ $((bytes + size)) -le "$merge_bytes" ] && [ "$added" -lt "$merge_files" ] || break
      cp "$dir/merged/$name" "$corpus/cov-$name"
      bytes=$((bytes + size))
      added=$((added + 1))
    done < <(find "$dir/merged" -maxdepth 1 -type f -printf '%s %f\n' | sort -n)
  fi
  local execs cov ft
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)
  printf '%-44s executions %10s  a second %7s  coverage %6s/%-6s  findings %d%s\n' "$t" "${execs:-?}" "${rate:-?}" \
    "${cov:-?}" "${ft:-?}" "$n" \
    "$([ "$merge" = 1 ] && echo "  merged $added")"
}
export -f run_one
nice=${FUZZ_NICE:-10}
timeout=${FUZZ_TIMEOUT:-5}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export top out seconds merge merge_files merge_bytes nice timeout
mkdir -p "$out"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} | tee "$out.summary"
! grep -q 'findings [1-9]' "$out.summary"
