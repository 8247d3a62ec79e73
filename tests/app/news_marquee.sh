#!/usr/bin/env bash
# The frame's news ticker on the quote main screen, headless against the
# test server's "news" scenario: before the first headline it scrolls the
# hint, then the served headlines, traced as they are shown.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario news --interval 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

served() { grep -qF -- "$1" "$work/server.log"; }
start ""
wait_for 120 served "-> news scenario:" || fail "the server did not play its news table"
wait_for 120 traced "[NewsMarquee] 顯示新聞[" || fail "the ticker showed no served headline"
snapshot news-marquee
stop "the news ticker"
echo "news_marquee: the ticker showed the served headlines"
