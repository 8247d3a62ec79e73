#!/usr/bin/env bash
# Configures and builds the default preset (RelWithDebInfo, tests included).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh"
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
