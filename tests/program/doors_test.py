#!/usr/bin/env python3
"""The real program under Xvfb at the doors where its files are not there or not free: the start
and the end (tests/isolate.sh gives each case a home of its own):

  documents_read_only_at_start  the documents folder itself is read-only at the start (a roaming
                      home) and the data folder has no backup folder yet: the main window shows,
                      the reminder of 09:30 pops up at its minute, and once the folder is
                      writable it is recorded once, at its minute; no program error
  quit_while_held     Ctrl+Q while another program holds the database exclusively: the program
                      ends at once
  missing_at_start    the database the last run used is not at its path at the start (a home
                      share mounted late): the main window shows, no other database is asked
                      for and none is made; once the file is there again the reminder of 09:30
                      that came due meanwhile is recorded once

The read-only case needs root for the bind mount (as CI runs): without it it says so and ends
with the skip code 77. The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import shutil
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_trouble_test as trouble  # noqa: E402
import program_test as program  # noqa: E402

DOCUMENTS = os.path.dirname(program.DATA_FOLDER)
HALF_PAST = datetime.datetime(2025, 1, 15, 9, 30)
STATE_REPORT = os.path.join(os.environ["HOME"], ".local", "state", "quillaby", "ErrorReport.txt")


def no_program_error():
    trouble.no_program_error()
    assert not os.path.exists(STATE_REPORT), "nothing was reported in the state folder either"


def history():
    return program.query("SELECT Note, EventTime, Missed FROM TasksLog ORDER BY ID")


def half_past_recorded_once():
    """The reminder of 09:30 is recorded once, as carried out at its minute (not missed)."""
    program.wait_until(lambda: program.count("TasksLog") >= 1, 40, "the reminder of 09:30 to be recorded")
    assert history() == [("Call the plumber", HALF_PAST.strftime(program.STORED), 0)], history()


def database_with_task_at_half_past():
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))


def documents_read_only_at_start():
    trouble.in_private_mounts()
    database_with_task_at_half_past()
    shutil.rmtree(os.path.join(program.DATA_FOLDER, "Backup"))
    trouble.make_read_only(DOCUMENTS)
    process, clock = trouble.start_standing(datetime.datetime(2025, 1, 15, 9, 29, 30))
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    trouble.popup_in_its_minute(clock, HALF_PAST)
    assert program.count("TasksLog") == 0, "nothing reaches the file while it cannot be written"
    no_program_error()
    trouble.make_writable(DOCUMENTS)
    half_past_recorded_once()
    no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksShow") == 1 and program.count("TasksLog") == 1, "recorded once"


def quit_while_held():
    program.make_database()
    process = program.start()
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    holder.execute("UPDATE Tasks SET Note = Note")
    program.press(program.main_windows(process)[0], "ctrl+q")
    assert program.ends(process, 30) == 0
    holder.execute("ROLLBACK")
    holder.close()
    no_program_error()


def missing_at_start():
    database_with_task_at_half_past()
    away = os.path.join(program.SCRATCH, "away.qlby")
    os.rename(program.DATABASE, away)
    # The clock stands before 09:30 until the window shows, however long the start takes.
    process, clock = trouble.start_standing(datetime.datetime(2025, 1, 15, 9, 29, 30))
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    clock.run()
    clock.wait_for(HALF_PAST + datetime.timedelta(seconds=10))
    assert not program.has_window("Options"), "the file of the last run is waited for, no other one asked for"
    assert not os.path.exists(program.DATABASE), "no new database is made in its place"
    os.rename(away, program.DATABASE)
    half_past_recorded_once()
    no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksLog") == 1, "recorded once"


if __name__ == "__main__":
    program.main(globals())
