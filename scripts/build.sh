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
# Configured once: the build itself runs cmake again when a CMakeLists.txt
# or a globbed folder changes. A new preset file configures again.
if [ ! -e build/build.ninja ] || [ CMakePresets.json -nt build/CMakeCache.txt ]; then
  cmake --preset default >/dev/null
fi
cmake --build --preset default -j"${BUILD_JOBS:-$(nproc)}" "$@"
