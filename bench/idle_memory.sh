#!/usr/bin/env bash
# Idle resident memory of the real program under Xvfb, 20 seconds after its start, with the
# default history filter: 1,000 tasks and 10,000 history rows (goal at most 40 MB), and 10,000
# tasks and 100,000 history rows (goal at most 80 MB). The tasks are stored as the task editor
# stores them (half one-time, half daily). Each run has a home of its own; a run in which the
# program wrote an error report fails.
#
#   bench/idle_memory.sh [path/to/quillaby]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build-bench/app/quillaby}")
[ -x "$program" ] || { echo "idle_memory: no program at $program (run scripts/bench first)" >&2; exit 1; }

measure() {
  local tasks=$1 history=$2 goal=$3
  local scratch
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/qbmem.XXXXXX")
  trap 'rm -rf "$scratch"' RETURN
  export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
  export XDG_CACHE_HOME=$scratch/home/.cache XDG_RUNTIME_DIR=$scratch/run XDG_DOCUMENTS_DIR=$scratch/home/Documents
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DOCUMENTS_DIR" && mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
  printf 'XDG_DOCUMENTS_DIR="%s"\n' "$XDG_DOCUMENTS_DIR" > "$XDG_CONFIG_HOME/user-dirs.dirs"
  unset QT_QPA_PLATFORM
  export SDL_AUDIODRIVER=dummy
  local database=$XDG_DOCUMENTS_DIR/Quillaby/reminders.qlby
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" bash -c '
    set -euo pipefail
    program=$1 database=$2 tasks=$3 history=$4
    # A first run makes the database; then the tasks and the history go in.
    "$program" >/dev/null 2>&1 & pid=$!
    for _ in $(seq 300); do [ -f "$database" ] && break; sleep 0.1; done
    sleep 1; kill -TERM $pid; wait $pid
    python3 - "$database" "$tasks" "$history" <<PY
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with db:
    db.execute("""WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
        INSERT INTO Tasks (Type, Line, Minutes, Time, Note, Done, Active, Created, PlannedOptions, AcionType,
        TaskObjectIsFile, TaskActionIsRun, TaskAskBeforeAction, EmailDefaultSettings, EmailAskBeforeAction,
        EmailPriority, EmailFormat, EmailAuthentication, SoundType, LastTime, Interval, StartTime)
        SELECT CASE WHEN i % 2 = 0 THEN 5 ELSE 1 END, CASE WHEN i % 2 = 0 THEN NULL ELSE '"'"'8|12|17'"'"' END,
        CASE WHEN i % 2 = 0 THEN NULL ELSE 30 END,
        CASE WHEN i % 2 = 0 THEN '"'"'2099-06-01 09:00:00'"'"' ELSE NULL END,
        '"'"'Task number '"'"' || i, 0, 1, datetime('"'"'now'"'"', '"'"'localtime'"'"'), 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0,
        datetime('"'"'now'"'"', '"'"'localtime'"'"'), 1,
        CASE WHEN i % 2 = 0 THEN NULL ELSE '"'"'2024-01-01 00:00:00'"'"' END FROM n""", (int(sys.argv[2]),))
    db.execute("""WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
        INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, PlannedOptions,
        AcionType, SoundType) SELECT i % 1000 + 1, i % 7, '"'"'History entry '"'"' || i, 0, '"'"'2024-02-01 09:00:00'"'"',
        '"'"'2024-02-01 09:00:00'"'"', '"'"'2024-02-01 09:00:00'"'"', 0, 1, 0 FROM n""", (int(sys.argv[3]),))
db.close()
PY
    "$program" >/dev/null 2>&1 & pid=$!
    sleep 20
    rss=$(awk "/^VmRSS/ {print \$2}" /proc/$pid/status)
    kill -TERM $pid; wait $pid
    echo "$rss"
  ' _ "$program" "$database" "$tasks" "$history" > "$scratch/rss"
  # A run that reported an error measured the report, not the program at rest.
  if [ -e "$XDG_DOCUMENTS_DIR/Quillaby/ErrorReport.txt" ]; then
    echo "idle_memory: the program wrote an error report with $tasks tasks:" >&2
    cat "$XDG_DOCUMENTS_DIR/Quillaby/ErrorReport.txt" >&2
    return 1
  fi
  local rss
  rss=$(tail -1 "$scratch/rss")
  printf 'idle memory, %6d tasks, %7d history rows: %6.1f MB resident (goal at most %d MB)\n' \
    "$tasks" "$history" "$(awk -v kb="$rss" 'BEGIN { print kb / 1024 }')" "$goal"
}

[ -n "${QB_MEASURE:-}" ] && { measure $QB_MEASURE; exit; }
measure 1000 10000 40
measure 10000 100000 80
