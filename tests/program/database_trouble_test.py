#!/usr/bin/env python3
"""The real program under Xvfb while its task database is in trouble (tests/isolate.sh gives
each case a home of its own):

  lock_across_minute  another process takes the database's write lock at 09:29:40 (as a
                      backup tool or the sqlite3 shell does) and keeps it until 09:30:25: the
                      reminder of 09:30 is recorded once the lock is gone, at its own minute,
                      and no program-error window opens
  end_with_damaged_file  the database file is cut to half its length while the program runs;
                      SIGTERM (log-off) ends the program within seconds: nothing the closing
                      steps meet (the compaction of a file that is no database) waits for a click

The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402

REPORT_FILE = os.path.join(program.DATA_FOLDER, "ErrorReport.txt")


class FakeClock:
    """The program's clock, which runs from `start` at the real pace once it is started."""

    def __init__(self, start):
        self.start = start
        self.began = time.monotonic()

    def now(self):
        return self.start + datetime.timedelta(seconds=time.monotonic() - self.began)

    def wait_for(self, moment):
        program.wait_until(lambda: self.now() >= moment, 120, "the program's clock at %s" % moment)


def lock_across_minute():
    program.make_database()
    half_past = datetime.datetime(2025, 1, 15, 9, 30)
    program.add_one_time_task(half_past, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))

    start = datetime.datetime(2025, 1, 15, 9, 28, 50)
    process = program.start(start.strftime(program.STORED))
    clock = FakeClock(start)
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")

    clock.wait_for(datetime.datetime(2025, 1, 15, 9, 29, 40))
    holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    assert clock.now() < half_past - datetime.timedelta(seconds=5), "the lock is held before 09:30"
    # A change of its own, as another program's would be, keeps the lock a writer's.
    holder.execute("UPDATE Tasks SET Note = Note")
    clock.wait_for(datetime.datetime(2025, 1, 15, 9, 30, 25))
    assert program.count("TasksLog") == 0, "nothing can be recorded while the lock is held"
    holder.execute("COMMIT")
    holder.close()

    program.wait_until(lambda: program.count("TasksLog") == 1, 30, "the reminder of 09:30 to be recorded")
    assert clock.now() < datetime.datetime(2025, 1, 15, 9, 31), "recorded within its own minute"
    assert program.query("SELECT Note, EventTime, Missed FROM TasksLog") == [
        ("Call the plumber", half_past.strftime(program.STORED), 0)]
    program.wait_until(lambda: program.has_window("Desktop popup"), 20, "the reminder's popup")
    assert not program.has_window("Program Error"), "a busy database is no program error"
    assert not os.path.exists(REPORT_FILE), "nothing was reported"
    assert program.stop(process) == 0
    assert program.count("TasksShow") == 1 and program.count("TasksLog") == 1, "recorded once"


def end_with_damaged_file():
    program.make_database()
    process = program.start()
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")
    with open(program.DATABASE, "r+b") as database:
        database.truncate(os.path.getsize(program.DATABASE) // 2)
    began = time.monotonic()
    assert program.stop(process, timeout=15) == 0
    assert time.monotonic() - began < 10, "ended within seconds"


if __name__ == "__main__":
    program.main(globals())
