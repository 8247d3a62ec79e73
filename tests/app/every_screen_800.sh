#!/usr/bin/env bash
# every_screen.sh on a 800x600 window, with the drawn-text check.
TQ_EVERY_SIZE=800x600 exec bash "$(dirname "$0")/every_screen.sh" "$@"
