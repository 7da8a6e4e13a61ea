#!/usr/bin/env python3
"""The real program under Xvfb with a program-error window left open (tests/isolate.sh gives it
a home of its own):

  error_window_left_open  three one-time message tasks, at 09:30, at 09:30 with a malformed
                          Minutes value stored raw, and at 09:31; the clock starts at 09:29:30.
                          The malformed row opens the program-error window, which nobody
                          closes: the good reminders of 09:30 and 09:31 are recorded all the
                          same and their popups appear, and the bad row is reported once.

The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402

ERROR_WINDOW = "Program Error"
REPORT_FILE = os.path.join(program.DATA_FOLDER, "ErrorReport.txt")


def visible_windows_named(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                           capture_output=True, text=True).stdout
    return found.split()


def store_raw(sql):
    """Writes past the columns' range checks, as another program or an old file might have."""
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    try:
        connection.execute("PRAGMA ignore_check_constraints = ON")
        with connection:
            connection.execute(sql)
    finally:
        connection.close()


def recorded_notes():
    return {note for (note,) in program.query("SELECT Note FROM TasksLog")}


def due_notes():
    return {note for (note,) in program.query("SELECT Note FROM TasksShow")}


def error_window_left_open():
    program.make_database()
    half_past = datetime.datetime(2025, 1, 15, 9, 30)
    created = datetime.datetime(2025, 1, 15, 9, 0)
    program.add_one_time_task(half_past, "Good at half past", created)
    program.add_one_time_task(half_past, "Malformed at half past", created)
    program.add_one_time_task(half_past + datetime.timedelta(minutes=1), "Good a minute later", created)
    store_raw("UPDATE Tasks SET Minutes = 'abc' WHERE Note = 'Malformed at half past'")
    assert program.query("SELECT typeof(Minutes) FROM Tasks WHERE Note = 'Malformed at half past'") == [("text",)]

    # The clock stands before 09:30 until the program runs, however long its start takes.
    clock = program.Clock(datetime.datetime(2025, 1, 15, 9, 29, 30))
    process = program.start(clock_file=clock.file)
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    clock.run()
    program.wait_until(lambda: visible_windows_named(ERROR_WINDOW), 60, "the program-error window")
    program.wait_until(lambda: "Good at half past" in due_notes(), 20, "the good reminder of 09:30")
    program.wait_until(lambda: len(visible_windows_named("Desktop popup")) == 1, 20, "the popup of 09:30")

    program.wait_until(lambda: "Good a minute later" in due_notes(), 90, "the reminder of 09:31")
    program.wait_until(lambda: len(visible_windows_named("Desktop popup")) == 2, 20, "the popup of 09:31")
    assert len(visible_windows_named(ERROR_WINDOW)) == 1, "the error window is still open, and only one"
    assert recorded_notes() == {"Good at half past", "Good a minute later"}, recorded_notes()
    assert program.query("SELECT Note FROM Tasks") == [("Malformed at half past",)]
    with open(REPORT_FILE, encoding="utf-8") as report:
        text = report.read()
    assert text.count("Call Stack: mCheckTasks.CheckAllTasks") == 1, "the bad row is reported once:\n" + text
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
