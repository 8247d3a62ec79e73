#!/bin/sh
# Regenerates the fixtures and every oracle CSV into a scratch folder and
# compares them byte for byte with the committed files; a developer's check
# (CI only reads the committed files). Needs what regenerate.sh needs.
# Exit 0 when every committed file is reproduced and nothing else is made.
set -e
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../tests/chart/indicators/data"
: "${ORACLE_NODE_MODULES:?set ORACLE_NODE_MODULES to the node_modules with talib and technicalindicators}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/make_fixture.py" "$tmp"
Rscript "$here/ttr_oracles.R" "$tmp"
NODE_PATH="$ORACLE_NODE_MODULES" node "$here/js_oracles.js" "$tmp"
bad=0
same=0
for f in "$data"/ohlcv300*.csv "$data"/oracle/*.csv; do
    rel=${f#"$data"/}
    if [ ! -f "$tmp/$rel" ]; then
        echo "not generated: $rel"
        bad=1
    elif cmp -s "$f" "$tmp/$rel"; then
        same=$((same + 1))
    else
        echo "differs: $rel"
        diff "$f" "$tmp/$rel" | head -5
        bad=1
    fi
done
for f in "$tmp"/ohlcv300*.csv "$tmp"/oracle/*.csv; do
    rel=${f#"$tmp"/}
    [ -f "$data/$rel" ] || { echo "generated but not committed: $rel"; bad=1; }
done
if [ "$bad" -eq 0 ]; then echo "all $same committed files reproduced unchanged"; fi
exit "$bad"
