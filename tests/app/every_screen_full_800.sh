#!/usr/bin/env bash
# every_screen.sh over the full market of the run command, its day played to
# after the close, at 800x600, with the drawn-text check.
TQ_EVERY_MARKET=full TQ_EVERY_SIZE=800x600 exec bash "$(dirname "$0")/every_screen.sh" "$@"
