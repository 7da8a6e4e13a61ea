#!/usr/bin/env python3
"""The real program under Xvfb with a task database of an older layout (tests/isolate.sh gives
each case a home of its own):

  large_history  a file without the indexes of the history and with empty intervals (as an
                 older version left it), holding 1,000,000 history rows, opened writable: it is
                 upgraded once, to its end, while the window says so, and the program then
                 writes it: no notice that it cannot be written, Add New (Ctrl+N) opens the
                 editor, the reminder of 09:30 that comes due while the upgrade runs is
                 recorded once, at its minute and not as missed, and the history keeps every
                 row

The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_trouble_test as trouble  # noqa: E402
import program_test as program  # noqa: E402

HISTORY_ROWS = 1000000
START = datetime.datetime(2025, 1, 15, 9, 29, 30)
HALF_PAST = datetime.datetime(2025, 1, 15, 9, 30)
NOT_WRITABLE = "The reminder database cannot be written"


def make_older_layout(history_rows):
    """The program's database taken back to an older layout: no indexes (the history's, the
    tasks' and the due list's), no claims' tables, and `history_rows` history rows with an empty
    interval, one a minute from 2023 on."""
    program.make_database()
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        for (index,) in connection.execute("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")\
                .fetchall():
            connection.execute("DROP INDEX %s" % index)
        for (table,) in connection.execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'DueClaim%'")\
                .fetchall():
            connection.execute("DROP TABLE %s" % table)
        connection.execute(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO TasksLog (TaskID, Type, Line, Note, AcionType, SoundType, EventTime, ExecutedTime, Missed, "
            "Interval) SELECT 1, 0, '0', 'Stretch', 1, 0, datetime('2023-01-01', '+' || i || ' minutes'), "
            "datetime('2023-01-01', '+' || i || ' minutes'), 0, NULL FROM n", (history_rows - 1,))
    connection.close()


def large_history():
    make_older_layout(HISTORY_ROWS)
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    process = program.start(START.strftime(program.STORED))
    # Without a notification service the notice that the file is being brought up to date is a
    # box, which the user closes.
    trouble.dismiss_notice(process, "Reminders are waiting")

    def upgraded():
        assert not program.windows_named(process, NOT_WRITABLE), "a long upgrade is no file that cannot be written"
        try:
            return program.main_windows(process) and program.query(
                "SELECT count(*) FROM sqlite_master WHERE name = 'TasksLog_ExecutedTime'")[0][0] == 1
        except sqlite3.OperationalError:
            return False  # the upgrade holds the file for a while
    program.wait_until(upgraded, 600, "the upgrade and the main window")
    program.wait_until(lambda: program.count("TasksLog") == HISTORY_ROWS + 1, 120,
                       "the reminder of 09:30 recorded in the file")
    recorded = program.query("SELECT EventTime, ExecutedTime, Missed FROM TasksLog WHERE Note = 'Call the plumber'")
    assert recorded == [(HALF_PAST.strftime(program.STORED),) * 2 + (0,)], recorded
    assert not program.windows_named(process, NOT_WRITABLE)
    assert not program.owed_facts(), "nothing is kept owed: the file is written"
    assert program.query("SELECT count(*) FROM TasksLog WHERE Interval IS NULL") == [(0,)], "every interval filled"
    program.press(program.main_windows(process)[0], "ctrl+n")
    program.wait_until(lambda: program.windows_named(process, trouble.EDITOR), 30, "Add New to open the editor")
    trouble.no_program_error()
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
