#!/bin/sh
# Starts the workbench on a virtual X display, waits for its window and
# looks for the drawn diagonal on a screenshot.
#   smoke_test.sh PROGRAM PROBE [SCREENSHOT]
set -eu
program=$1
probe=$2
screenshot=${3:-}

if [ -z "${KELVORA_SMOKE_INSIDE:-}" ]; then
  KELVORA_SMOKE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# The window appears within a few seconds; a loaded machine running
# sanitized builds side by side gets half a minute.
tries=0
until xwininfo -name Kelvora >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "no window named Kelvora appeared" >&2
    exit 1
  fi
  sleep 0.1
done
xwininfo -name Kelvora | grep -E 'Width|Height'
"$probe" 10 $screenshot
