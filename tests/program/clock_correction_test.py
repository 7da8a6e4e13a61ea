#!/usr/bin/env python3
"""The real program under Xvfb with a faked clock that is put right while it runs
(tests/isolate.sh gives each case a home of its own):

  clock_ahead_corrected  an hourly task reminds at 09:31 and 09:32; at 09:30:40 the clock jumps a
                         year ahead until the program has caught up there (the task's LastTime a
                         year on), then it is put right: the reminders of 09:31 and 09:32 of the
                         corrected day come on their minutes, once each (a one-time task of
                         09:33, saved after 09:31 came, shows that nothing more came)
  saved_after_set_back   an hourly task reminds at 09:30; the clock is then set back to 09:29:05
                         and the task saved (LastTime the minute of the save, as the editor
                         stores it): the replayed 09:30 is not recorded again, while a one-time
                         task saved then for 09:30 shows that the minute was checked, and
                         one for 09:31 that the program went on past it

The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402

STORED = program.STORED
DAY = datetime.datetime(2025, 1, 15)


def at(hour, minute, second=0, day=DAY):
    return day.replace(hour=hour, minute=minute, second=second)


def history():
    return program.query("SELECT Note, EventTime, ExecutedTime FROM TasksLog ORDER BY ID")


def recorded_on(day):
    return [row for row in history() if row[1].startswith(day.strftime("%Y-%m-%d"))]


def clock_ahead_corrected():
    program.make_database()
    program.add_message_task("Twice an hour", at(9, 0), Type=0, Line="31|32", StartTime="2025-01-01 00:00:00")
    # The clock stands at each step until the program has done what the step waits for, however
    # long that takes on a loaded machine; it never runs past a minute the case waits in.
    clock = program.Clock(at(9, 30, 40))
    process = program.start(clock_file=clock.file)
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the start")

    # A year ahead until the program has taken that for the present.
    year_on = DAY.replace(year=2026)
    clock.stand(at(9, 30, 44, year_on))
    last_time = lambda: program.query("SELECT LastTime FROM Tasks")[0][0]  # noqa: E731
    program.wait_until(lambda: last_time().startswith("2026"), 30, "the catch-up a year ahead")
    clock.set(at(9, 30, 50), running=False)  # put right

    clock.stand(at(9, 31, 5))
    program.wait_until(lambda: len(recorded_on(DAY)) >= 1, 80, "the reminder of 09:31")
    # A one-time task of 09:33, saved once the program is back on the corrected day: its
    # reminder shows that the program has gone on past 09:32.
    program.add_one_time_task(at(9, 33), "A minute later", at(9, 31))
    clock.stand(at(9, 32, 5))
    program.wait_until(lambda: len(recorded_on(DAY)) >= 2, 80, "the reminder of 09:32")
    clock.stand(at(9, 33, 5))
    program.wait_until(lambda: len(recorded_on(DAY)) >= 3, 80, "the reminder of 09:33")
    expected = [("Twice an hour", at(9, m).strftime(STORED), at(9, m).strftime(STORED)) for m in (31, 32)]
    expected.append(("A minute later", at(9, 33).strftime(STORED), at(9, 33).strftime(STORED)))
    assert recorded_on(DAY) == expected, history()
    assert program.stop(process) == 0


def saved_after_set_back():
    program.make_database()
    half_past = at(9, 30)
    program.add_message_task("Every half past", at(9, 0), Type=0, Line="30", StartTime="2025-01-01 00:00:00")
    clock = program.Clock(at(9, 29, 50))
    process = program.start(clock_file=clock.file)
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the start")
    clock.stand(at(9, 30, 5))
    program.wait_until(lambda: len(history()) == 1, 60, "the reminder of 09:30")

    # Set back, and standing there while the task is saved, however long that takes; then it
    # runs on: the program's next tick sees the minute it went back to, then 09:30 comes again.
    clock.set(at(9, 29, 5), running=False)
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        connection.execute("UPDATE Tasks SET LastTime = ?", (at(9, 29).strftime(STORED),))
    connection.close()
    program.add_one_time_task(half_past, "Saved after the clock went back", at(9, 29))
    # The reminder of the next minute shows that the program has gone on past 09:30.
    program.add_one_time_task(at(9, 31), "A minute later", at(9, 29))
    clock.run()
    program.wait_until(lambda: len(history()) >= 2, 100, "the replayed 09:30 to be checked")
    clock.hold()
    clock.stand(max(clock.moment, at(9, 31, 5)))
    program.wait_until(lambda: len(history()) >= 3, 60, "09:31 to be checked")
    at_half_past = half_past.strftime(STORED)
    assert history() == [("Every half past", at_half_past, at_half_past),
                         ("Saved after the clock went back", at_half_past, at_half_past),
                         ("A minute later", at(9, 31).strftime(STORED), at(9, 31).strftime(STORED))], history()
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
