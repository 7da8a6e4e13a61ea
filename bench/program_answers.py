#!/usr/bin/env python3
"""How long the real program keeps the user waiting, under Xvfb (run by bench/program_answers.sh,
which gives it a home of its own and a display):

  first_answer <reminders>  the program started with that many open message reminders: seconds
                            from the start until it answers the request a later start sends
                            (goal with 50,000: at most 1 s)
  show_all <rows>           that many history rows, none of today: seconds from the click on
                            "Show All" in the history's menu until the program answers again
                            (goal with 1,000,000: at most 1 s), and its peak memory then

Each figure is the median of QB_RUNS runs (3 unless set), printed with the load average and
with the processor time the program took meanwhile (which a loaded machine stretches less).
"""

import os
import sqlite3
import statistics
import subprocess
import sys
import time

# The process tests' helpers: the request to the running copy, the click into a list.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "program"))
import program_test as program  # noqa: E402

PROGRAM = os.environ["QB_PROGRAM"]
DATABASE = os.path.join(os.environ["XDG_DOCUMENTS_DIR"], "Quillaby", "reminders.qlby")
SETTINGS = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quillaby", "Quillaby.conf")
RUNS = int(os.environ.get("QB_RUNS", "3"))
# No wait here is a measure: each only ends a run that failed.
GIVE_UP = 300


def wait_until(predicate, what):
    deadline = time.monotonic() + GIVE_UP
    while not predicate():
        if time.monotonic() > deadline:
            raise SystemExit("program_answers: no %s within %d s" % (what, GIVE_UP))
        time.sleep(0.01)


def answered(request):
    """program.answered(), waiting for an answer as long as any wait here."""
    return program.answered(request, GIVE_UP)


def start():
    environment = dict(os.environ)
    environment.pop("QT_QPA_PLATFORM", None)  # the X display, as a user's desktop
    return subprocess.Popen([PROGRAM], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    process.wait(timeout=GIVE_UP)


def main_window(process):
    found = []

    def shown():
        found[:] = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name",
                                   "^Quillaby$"], capture_output=True, text=True).stdout.split()
        return bool(found)

    wait_until(shown, "main window")
    return found[0]


def fill(sql, count):
    connection = sqlite3.connect(DATABASE, timeout=30)
    with connection:
        connection.execute(sql, (count,))
    connection.close()


def make_database():
    """A first run makes the data folder and the database."""
    process = start()
    wait_until(lambda: os.path.exists(DATABASE) and answered(b"show\n"), "first run")
    stop(process)


def cpu_seconds(process):
    """The processor time the program has taken so far (user and system)."""
    with open("/proc/%d/stat" % process.pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_mb(process):
    with open("/proc/%d/status" % process.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def first_answer(reminders):
    # Message reminders of 100 tasks, one a minute back, none acknowledged.
    fill("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "INSERT INTO TasksShow (TaskID, Type, Note, AcionType, SoundType, EventTime, ExecutedTime, Missed, Interval) "
         "SELECT i % 100 + 1000, 1, 'Open reminder ' || i, 1, 0, datetime('now', 'localtime', '-1 day', "
         "'-' || i || ' minutes'), datetime('now', 'localtime', '-1 day', '-' || i || ' minutes'), 0, 1 FROM n",
         reminders)
    waits, cpu = [], []
    for _ in range(RUNS):
        begun = time.monotonic()
        process = start()
        wait_until(lambda: answered(b"show\n"), "answer")
        waits.append(time.monotonic() - begun)
        cpu.append(cpu_seconds(process))
        stop(process)
    return waits, cpu, None


def show_all(rows):
    # 'Entry i', one a minute back from the day before: the default filter shows none of them.
    fill("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, PlannedOptions, "
         "AcionType, SoundType, Interval) SELECT i % 100 + 1000, 1, 'Entry ' || i, 0, "
         "datetime('now', 'localtime', '-1 day', '-' || i || ' minutes'), "
         "datetime('now', 'localtime', '-1 day', '-' || i || ' minutes'), "
         "datetime('now', 'localtime', '-1 day', '-' || i || ' minutes'), 0, 1, 0, 1 FROM n", rows)
    waits, cpu, peaks = [], [], []
    for _ in range(RUNS):
        process = start()
        window = main_window(process)
        wait_until(lambda: answered(b"ping\n"), "answer after the start")
        # The history's tab, its list, its menu: "Show All" is the menu's last entry.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "100", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab"],
                       check=True)
        program.click_list(window)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "100", "shift+F10", "Up"], check=True)
        used = cpu_seconds(process)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
        begun = time.monotonic()
        wait_until(lambda: answered(b"ping\n"), "answer after Show All")
        waits.append(time.monotonic() - begun)
        cpu.append(cpu_seconds(process) - used)
        peaks.append(peak_mb(process))
        stop(process)
    return waits, cpu, peaks


def main():
    case, size = sys.argv[1], int(sys.argv[2])
    os.makedirs(os.path.dirname(SETTINGS), exist_ok=True)
    make_database()
    waits, cpu, peaks = {"first_answer": first_answer, "show_all": show_all}[case](size)
    what = {"first_answer": "first answer, %d open reminders" % size,
            "show_all": "Show All answered, %d history rows" % size}[case]
    line = "%s: %.2f s (median of %d: %s), processor time %.2f s" % (
        what, statistics.median(waits), len(waits), ", ".join("%.2f" % w for w in waits), statistics.median(cpu))
    if peaks:
        line += ", peak %.0f MB" % max(peaks)
    print("%s, load %.1f" % (line, os.getloadavg()[0]))


if __name__ == "__main__":
    main()
