#!/usr/bin/env bash
# every_screen.sh on a 1280x1024 window, with the drawn-text check.
TQ_EVERY_SIZE=1280x1024 exec bash "$(dirname "$0")/every_screen.sh" "$@"
