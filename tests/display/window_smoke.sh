#!/usr/bin/env bash
# The window backend for real: a private X server (Xvfb), twquote in window
# mode on it, a screenshot of the root window, and the screen check's palette
# bars read back pixel by pixel. Needs xvfb, xdotool and imagemagick.
set -euo pipefail
bin=$1
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
app_state() {
  if kill -0 "$app_pid" 2>/dev/null; then echo "twquote still runs"; else
    wait "$app_pid" && rc=0 || rc=$?; app_pid=""; echo "twquote ended with $rc"; fi
  cat "$work/app.log"
}
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  rm -f /dev/shm/"twquote.$(id -u).run$$."*
}
trap cleanup EXIT
convert_bin=/usr/bin/convert
[ -x "$convert_bin" ] || convert_bin=convert

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/data"
# A sanitizer build of twquote runs under stdbuf's preload: not a fault of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# The private X server has no session bus, and the run says so: without an
# address the D-Bus library (under SDL's video start) tries to launch a bus,
# and that failed launch loses its read buffer.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
# The program's sockets and shared objects are this run's, apart from a
# terminal running on the machine.
export TWQUOTE_DDE="$work/dde.sock" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_SHARED_SCOPE="twquote.$(id -u).run$$."
stdbuf -oL "$bin" --display window --screen-check --data "$work/data" >"$work/app.log" 2>&1 &
app_pid=$!
# xdotool may trip over a window that goes while it looks, so ask again.
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name 'build:' 2>/dev/null | head -n1) || true
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "no twquote window appeared"; app_state; exit 1; }
# The Big5 title reaches the window system as UTF-8.
title=""
for _ in $(seq 20); do
  title=$(xdotool getwindowname "$wid" 2>/dev/null) || true
  case "$title" in 雲梭星*) break ;; esac
  sleep 0.2
done
case "$title" in
  雲梭星*) ;;
  *) echo "window title is \"$title\""; app_state; exit 1 ;;
esac

# Screen 0 runs windowed at 800 x 600 in the corner of the 1024 x 768
# monitor; its bars are 50 pixels wide from y 40 to 300.
declare -A expect=(
  [25]="#000000" [75]="#0000A0" [125]="#00A000" [225]="#A00000" [325]="#A07000"
  [425]="#606060" [525]="#00FF00" [625]="#FF0000" [725]="#FFFF00" [775]="#FFFFFF"
)
ok=0
for _ in $(seq 50); do
  # A window going away while import looks makes it fail: take another.
  if ! import -window root "$work/shot.png" 2>>"$work/import.log"; then
    sleep 0.2
    continue
  fi
  ok=1
  for x in "${!expect[@]}"; do
    got=$("$convert_bin" "$work/shot.png" -crop "1x1+$x+170" +repage -depth 8 txt:- | tail -n1)
    if ! grep -qi -- "${expect[$x]}" <<<"$got"; then ok=0; break; fi
  done
  [ "$ok" = 1 ] && break
  sleep 0.2
done
if [ "$ok" != 1 ]; then
  echo "palette bars not found on the screen"
  xdotool getwindowgeometry "$wid" 2>/dev/null || true
  [ -s "$work/shot.png" ] || { echo "no screenshot could be taken"; cat "$work/import.log"; exit 1; }
  cp "$work/shot.png" "${TMPDIR:-/tmp}/twquote_smoke_fail.png" && echo "screenshot: ${TMPDIR:-/tmp}/twquote_smoke_fail.png"
  for x in "${!expect[@]}"; do
    echo "x=$x want ${expect[$x]}: $("$convert_bin" "$work/shot.png" -crop "1x1+$x+170" +repage -depth 8 txt:- | tail -n1)"
  done
  app_state
  exit 1
fi
echo "window smoke: ${#expect[@]} palette bars checked"
