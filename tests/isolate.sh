#!/usr/bin/env bash
# Runs one test program with a home, XDG folders and documents folder of its own, so that
# no test sees the user's settings or another test's files.
set -eu
# Leading NAME=VALUE arguments up to "--" are exported first (the build passes its folders so).
while [ $# -gt 0 ] && [ "$1" != "--" ]; do export "$1"; shift; done
[ "${1:-}" = "--" ] && shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qbtest.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share \
       XDG_CACHE_HOME=$HOME/.cache XDG_RUNTIME_DIR=$scratch/run XDG_DOCUMENTS_DIR=$HOME/Documents
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_DOCUMENTS_DIR"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$XDG_DOCUMENTS_DIR" > "$XDG_CONFIG_HOME/user-dirs.dirs"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export QB_SCRATCH=$scratch
# A case registered to run on a desktop with a window manager gets one of its own, at the
# desktop scale that QB_X_DESKTOP names.
if [ -n "${QB_X_DESKTOP:-}" ]; then
  export QT_SCALE_FACTOR=$QB_X_DESKTOP
  "$(dirname "$0")/on-x-desktop.sh" "$@"
else
  "$@"
fi
