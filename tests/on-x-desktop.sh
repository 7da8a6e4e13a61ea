#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a user's: an X server (Xvfb, 1280 x 800, on a display
# number it picks itself, so that cases running side by side never meet) with a window manager
# (openbox) that frames and places the windows. Where either is missing, or does not start, the
# command runs offscreen and QB_X_DESKTOP_MISSING says why, so that the tests skip with that reason.
set -u

run_without() {
  export QB_X_DESKTOP_MISSING="$1" QT_QPA_PLATFORM=offscreen
  "${command[@]}"
}

command=("$@")
missing=""
for program in Xvfb openbox xprop; do command -v "$program" >/dev/null || missing="$missing $program"; done
if [ -n "$missing" ]; then
  run_without "not installed:$missing (scripts/deps installs them)"
  exit $?
fi

place=$(mktemp -d "${TMPDIR:-/tmp}/qbdesktop.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$place"
}
trap cleanup EXIT

# Each gets up to 30 s to start: under the whole test run's load a start of a few seconds is
# common, and a desktop that is not there skips the case.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$place/display" 2>"$place/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do [ -s "$place/display" ] && break; sleep 0.05; done
if ! [ -s "$place/display" ]; then
  run_without "the X server did not start: $(tail -n 3 "$place/xvfb.log" | tr '\n' ' ')"
  exit $?
fi
export DISPLAY=":$(head -n 1 "$place/display")"

openbox --sm-disable >"$place/openbox.log" 2>&1 &
pids+=($!)
# The window manager runs once it has named itself on the root window.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  run_without "the window manager did not start: $(tail -n 3 "$place/openbox.log" | tr '\n' ' ')"
  exit $?
fi

export QT_QPA_PLATFORM=xcb
"${command[@]}"
