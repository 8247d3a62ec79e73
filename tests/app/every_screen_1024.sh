#!/usr/bin/env bash
# every_screen.sh on a 1024x768 window, with the drawn-text check.
TQ_EVERY_SIZE=1024x768 exec bash "$(dirname "$0")/every_screen.sh" "$@"
