#!/usr/bin/env python3
"""Large lists in the real program under Xvfb, each case with a home of its own:

  open_reminders  20,000 message reminders wait to be acknowledged: from its start on, and
                  across the minute's pass that records one more, the program answers every
                  request (the one a later start sends)
  large_history   1,000,000 history rows, none of today: "Show All" from the history's menu,
                  then Ctrl+End and Delete take the last row out, then a filter and Home and
                  Delete the first row it shows; the rows taken out are the right ones, the
                  program answers throughout (asked with a request it turns away, which leaves
                  the keyboard focus where the keys put it), and its peak stays under PEAK_BOUND

How long an answer took is printed, not judged: on a busy machine it says more of the machine
than of the program, and the benchmarks (bench/bench_lists.cpp) hold the goals. A request fails
only when it is not answered at all within ANSWER_WAIT (program.LOADED times as long, for a
loaded machine). Every wait polls with a time-out; nothing sleeps for a fixed time.
"""

import datetime
import os
import sqlite3
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402  the shared starts, waits and the first run

SETTINGS = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quillaby", "Quillaby.conf")
STORED = program.STORED
# How long a request waits for the program's answer on a quiet machine before it counts as not
# answered, while a whole history fills or a filter reads it too (program.LOADED times over).
ANSWER_WAIT = 20
# A request the program turns away at once, changing nothing.
PING = b"ping\n"
# The most the program may hold at its peak with a million history rows shown, in MB.
PEAK_BOUND = 300


def answer_time(request=b"show\n", timeout=ANSWER_WAIT):
    """Seconds until the running copy answers `request` (program.answered): the one a later
    start sends ("show") by default. `timeout` as for program.wait_until()."""
    timeout *= program.LOADED
    begun = time.monotonic()
    while not program.answered(request, timeout):
        if time.monotonic() - begun > timeout:
            raise AssertionError("no answer within %ss" % timeout)
        time.sleep(0.05)
    return time.monotonic() - begun


class Answers:
    """Asks the program again and again on a thread of its own while the case goes on, and
    keeps the longest wait for an answer. `request` as answer_time() sends it."""

    def __init__(self, request=b"show\n"):
        self._request = request
        self.longest = 0.0
        self.count = 0
        self.failure = None
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._ask, daemon=True)
        self._thread.start()

    def _ask(self):
        while not self._stop.is_set():
            try:
                waited = answer_time(request=self._request)
            except (AssertionError, OSError) as failure:
                self.failure = failure  # the case fails on it when it stops asking
                return
            self.longest = max(self.longest, waited)
            self.count += 1
            self._stop.wait(0.2)

    def stop(self):
        self._stop.set()
        self._thread.join()  # a request is given up on after ANSWER_WAIT at most
        if self.failure is not None:
            raise AssertionError("a request was not answered: %s" % self.failure)
        return self.longest


def fill(sql, *params):
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        connection.execute(sql, params)
    connection.close()


def open_reminders():
    program.make_database()
    reminders = 20000
    # Message reminders of 100 tasks, one a minute back from 09:00, none acknowledged.
    fill("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "INSERT INTO TasksShow (TaskID, Type, Note, AcionType, SoundType, EventTime, ExecutedTime, Missed) "
         "SELECT i % 100 + 1000, 1, 'Open reminder ' || i, 1, 0, datetime('2025-01-15 09:00:00', '-' || i || ' minutes'), "
         "datetime('2025-01-15 09:00:00', '-' || i || ' minutes'), 0 FROM n", reminders)
    due = datetime.datetime(2025, 1, 15, 10, 0)
    program.add_one_time_task(due, "At ten", datetime.datetime(2025, 1, 15, 9, 0))
    process = program.start((due - datetime.timedelta(seconds=15)).strftime(STORED))
    answer_time(timeout=60)  # the first answer: the window is there
    answers = Answers()
    program.wait_until(lambda: program.count("TasksShow") == reminders + 1, 120, "the reminder of 10:00")
    # Answers after the minute's pass as well.
    answered = answers.count
    program.wait_until(lambda: answers.count >= answered + 3 or answers.failure, 60,
                       "the answers after the minute's pass")
    longest = answers.stop()
    print("the longest of %d answers: %.2fs" % (answers.count, longest))
    assert program.visible_popups(), "the first reminders' popups are shown"
    assert program.stop(process) == 0


def settle():
    """Waits until the program answers again: what the keys started is done."""
    answer_time(PING)


def large_history():
    program.make_database()
    rows = 1000000
    # 'Entry i', one a minute back from the day before; the notes tell the rows apart. Rows of
    # the current layout (an interval each): a file that needs the start's upgrade shows its
    # progress window first, under the main window's title, and the keys would go there.
    fill("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, PlannedOptions, "
         "AcionType, SoundType, Interval) SELECT i % 100 + 1000, 1, 'Entry ' || i, 0, "
         "datetime('2025-01-14 09:00:00', '-' || i || ' minutes'), datetime('2025-01-14 09:00:00', '-' || i || ' minutes'), "
         "datetime('2025-01-14 09:00:00', '-' || i || ' minutes'), 0, 1, 0, 1 FROM n", rows)
    # No question before a row is deleted: the keys alone take it out.
    os.makedirs(os.path.dirname(SETTINGS), exist_ok=True)
    with open(SETTINGS, "a") as settings:
        settings.write("[Preferences]\nDeleteReminderWarning=0\n")
    process = program.start("2025-01-15 10:00:00")
    program.wait_until(lambda: program.main_windows(process), 60, "the main window")
    answer_time(PING)
    (window,) = program.main_windows(process)[:1]
    # The history's last row in its list's order (ExecutedTime, then ID).
    (last,) = program.query("SELECT ID FROM TasksLog ORDER BY ExecutedTime DESC, ID DESC LIMIT 1")[0]

    # The history tab, its menu by the keyboard: "Show All" is its last entry. The program is
    # asked with a request it turns away: a "show" would give the list the keyboard focus while
    # the search bar is typed into.
    answers = Answers(PING)
    program.press(window, "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")
    program.click_list(window)
    program.press(window, "shift+F10", "Up", "Return")
    settle()
    # The last row, reached with Ctrl+End, chosen by opening its menu (Escape closes it again),
    # deleted with the Delete key.
    program.press(window, "ctrl+End", "shift+F10", "Escape", "Delete")
    program.wait_until(lambda: program.count("TasksLog") == rows - 1, 60, "the last row to be deleted")
    assert program.query("SELECT COUNT(*) FROM TasksLog WHERE ID = ?", last)[0][0] == 0, "the last row went"

    # A filter: the rows whose text holds "ntry 12345", of which 'Entry 123459' came first.
    program.press(window, "ctrl+f")
    subprocess.run(["xdotool", "type", "--delay", "50", "ntry 12345"], check=True)
    program.press(window, "Return")
    settle()
    program.click_list(window)
    program.press(window, "Home", "Delete")
    program.wait_until(lambda: program.count("TasksLog") == rows - 2, 60, "the filtered list's first row to be deleted")
    left = [note for (note,) in program.query("SELECT Note FROM TasksLog WHERE Note LIKE '%ntry 12345%'")]
    assert "Entry 123459" not in left, "the first row the filter shows went: %s are left" % left
    assert program.query("SELECT COUNT(*) FROM TasksLog WHERE Note LIKE '%ntry 12345%'")[0][0] == 10
    longest = answers.stop()
    print("the longest of %d answers: %.2fs" % (answers.count, longest))
    peak = peak_resident(process)
    print("the program's peak: %d MB" % peak)
    assert peak < PEAK_BOUND, "the program held %d MB" % peak
    # The end compacts a file this large: it takes its time.
    assert program.stop(process, timeout=180) == 0


def peak_resident(process):
    """The most the program has held resident so far, in MB."""
    with open("/proc/%d/status" % process.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) // 1024
    raise AssertionError("no VmHWM for the program")


if __name__ == "__main__":
    program.main(globals())
