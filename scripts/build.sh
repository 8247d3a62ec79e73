#!/usr/bin/env bash
# Configures and builds the default preset (RelWithDebInfo, tests included);
# arguments go to the build (e.g. --target twquote); BUILD_JOBS sets its jobs
# (default: the cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh"
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
# Precompiled headers: ccache can reuse their compiles only with these.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake --preset default >/dev/null
cmake --build --preset default -j"${BUILD_JOBS:-$(nproc)}" "$@"
