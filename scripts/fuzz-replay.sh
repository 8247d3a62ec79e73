#!/usr/bin/env bash
# Builds the fuzz targets under the address and undefined-behaviour
# sanitizers and replays every committed corpus (tests/fuzz/corpus) once;
# then compiles and links every target and the libraries they fuzz with
# clang as well (the libFuzzer build's compiler, whose UTF-8 literals and
# stricter rules GCC does not show), unoptimised and with ccache.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh" clang
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
# Precompiled headers: ccache can reuse their compiles only with these.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake --preset fuzz-replay >/dev/null
cmake --build --preset fuzz-replay -j"$(nproc)"
(cd "$top/build-fuzz-replay" && ctest --output-on-failure -j"$(nproc)" -R '^fuzz\.')
cmake --preset fuzz-clang >/dev/null
cmake --build --preset fuzz-clang -j"$(nproc)"
