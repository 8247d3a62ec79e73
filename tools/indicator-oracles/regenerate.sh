#!/bin/sh
# Regenerates the indicator fixtures and every oracle CSV from them; a
# developer's check (CI only reads the committed files). Needs Python 3,
# R with TTR (Debian r-base-core, r-cran-ttr) and Node with the npm
# packages talib 2.0.5 and technicalindicators 3.1.0 in $ORACLE_NODE_MODULES.
set -e
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../tests/chart/indicators/data"
python3 "$here/make_fixture.py" "$data"
Rscript "$here/ttr_oracles.R" "$data"
NODE_PATH="${ORACLE_NODE_MODULES:?set ORACLE_NODE_MODULES to the node_modules with talib and technicalindicators}" \
    node "$here/js_oracles.js" "$data"
