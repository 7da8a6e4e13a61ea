#!/usr/bin/env bash
# How long the real program keeps the user waiting (bench/program_answers.py), under Xvfb, with a
# home of its own for each measure:
#   bench/program_answers.sh [path/to/quillaby] [case size]...
# by default the first answer with 50,000 open reminders and "Show All" over 1,000,000 history
# rows (goal for both: at most 1 s). QB_RUNS sets how many runs each median takes.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build-bench/app/quillaby}")
[ $# -gt 0 ] && shift
[ -x "$program" ] || { echo "program_answers: no program at $program (run scripts/bench first)" >&2; exit 1; }
[ $# -gt 0 ] || set -- first_answer 50000 show_all 1000000

measure() {
  local scratch
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/qbanswers.XXXXXX")
  trap 'rm -rf "$scratch"' RETURN
  export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
  export XDG_CACHE_HOME=$scratch/home/.cache XDG_STATE_HOME=$scratch/home/.local/state
  export XDG_RUNTIME_DIR=$scratch/run XDG_DOCUMENTS_DIR=$scratch/home/Documents
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DOCUMENTS_DIR" && mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
  printf 'XDG_DOCUMENTS_DIR="%s"\n' "$XDG_DOCUMENTS_DIR" > "$XDG_CONFIG_HOME/user-dirs.dirs"
  export SDL_AUDIODRIVER=dummy QB_PROGRAM=$program
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" python3 bench/program_answers.py "$1" "$2"
}

while [ $# -ge 2 ]; do
  measure "$1" "$2"
  shift 2
done
