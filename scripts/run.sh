#!/usr/bin/env bash
# Starts QEV from the build tree. Without a display it runs under Xvfb, saves a screenshot to
# <build>/screenshot.png and ends QEV cleanly.
set -euo pipefail
BUILD=${1:-build}
shift || true
# Anything after the build folder is handed to QEV (files to open).
BIN="$BUILD/bin/qev"
[[ -x "$BIN" && -x "$BUILD/bin/qev-main" ]] || { echo "QEV is not built: $BIN" >&2; exit 1; }
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$BIN" "$@"
fi
n=99
while [[ -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp > "$BUILD/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
rm -f "$BUILD/screenshot.png"
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/qev-runtime-XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
status=0
DISPLAY=":$n" QT_QPA_PLATFORM=xcb QEV_SCREENSHOT="$BUILD/screenshot.png" QEV_SCREENSHOT_DELAY_MS=2500 \
  timeout 120 "$BIN" "$@" || status=$?
if [[ -f "$BUILD/screenshot.png" ]]; then
  echo "QEV ran without a display; screenshot saved to $BUILD/screenshot.png"
else
  echo "QEV ended (status $status) without saving a screenshot" >&2
  exit 1
fi
exit $status
