#!/usr/bin/env python3
"""The real program under Xvfb taking up a task database after a spell in which it could not be
written (its data folder a read-only bind mount): thousands of reminders carried out without the
user meanwhile (silent ones dismissed as they came, programs that waited for their rows) are
recorded in slices, the programs run once each, and an end at any moment loses nothing and runs
nothing twice:

  ended_while_recording  3,000 silent reminders and 600 reminders that run a program come due at
                      09:30 while the folder is read-only; once it is writable again the program
                      records them and runs the programs: it answers a second start meanwhile,
                      another program reads the file, and the desktop's request to end, sent in
                      the middle, ends it within moments; the next start records the rest: every
                      occurrence once in the history, nothing open, nothing owed, every program
                      run once
  killed_while_recording  the same, the program killed (as a log-off does to a program that does
                      not end) at several moments of the recording and of the runs, and started
                      again each time: no program ever runs twice, every occurrence is recorded
                      once, and nothing stays open or owed

They need root for the bind mount (as CI runs): without it they say so and end with the skip
code 77. The helpers are those of program_test.py and database_trouble_test.py.
"""

import datetime
import os
import signal
import sqlite3
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_trouble_test as trouble  # noqa: E402
import program_test as program  # noqa: E402

HALF_PAST = trouble.HALF_PAST
CREATED = datetime.datetime(2025, 1, 15, 9, 0)
START = datetime.datetime(2025, 1, 15, 9, 29, 40)
SILENT = 3000
PROGRAMS = 600
TOTAL = SILENT + PROGRAMS
TOOLS = os.path.join(program.SCRATCH, "tools")
RUNS = os.path.join(program.SCRATCH, "runs.log")


def at(moment):
    return moment.strftime(program.STORED)


def make_tools():
    """PROGRAMS programs, each a link of its own to one script that notes its name when run."""
    os.makedirs(TOOLS)
    script = os.path.join(TOOLS, "note-run")
    with open(script, "w") as tool:
        tool.write("#!/bin/sh\necho \"$(basename \"$0\")\" >> '%s'\n" % RUNS)
    os.chmod(script, stat.S_IRWXU)
    for n in range(PROGRAMS):
        os.symlink(script, os.path.join(TOOLS, "tool-%03d" % n))


def reminders_of_half_past():
    """The database with SILENT one-time reminders of 09:30 without a sound or a message, and
    PROGRAMS that run a program of their own then."""
    program.make_database()
    make_tools()
    silent = dict(Note="Silent", Done=0, Active=1, Created=CREATED.strftime(program.STORED), PlannedOptions=0,
                  AcionType=0, SoundType=0, Interval=1, LastTime=CREATED.strftime(program.STORED), Type=5,
                  Time=at(HALF_PAST))
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        columns = ", ".join(silent)
        marks = ", ".join("?" * len(silent))
        connection.executemany("INSERT INTO Tasks (%s) VALUES (%s)" % (columns, marks),
                               [tuple(silent.values())] * SILENT)
        tool = dict(silent, Note="Run a tool", **program.tool_action(""))
        rows = []
        for n in range(PROGRAMS):
            tool["TaskObjectPath"] = os.path.join(TOOLS, "tool-%03d" % n)
            rows.append(tuple(tool.values()))
        connection.executemany("INSERT INTO Tasks (%s) VALUES (%s)" % (", ".join(tool), ", ".join("?" * len(tool))),
                               rows)
    connection.close()


def runs():
    """How often each program ran, by its name."""
    if not os.path.exists(RUNS):
        return {}
    counted = {}
    with open(RUNS) as noted:
        for line in noted:
            counted[line.strip()] = counted.get(line.strip(), 0) + 1
    return counted


def recorded():
    """The occurrences of 09:30 in the history (another program's read, waiting for the file at
    most a second: the program's transactions are short)."""
    connection = sqlite3.connect(program.DATABASE, timeout=1)
    try:
        return connection.execute("SELECT COUNT(*) FROM TasksLog WHERE EventTime = ?",
                                  (at(HALF_PAST),)).fetchone()[0]
    finally:
        connection.close()


def owing_the_spell():
    """The program started at START with the folder read-only; 09:30 comes: every reminder is owed
    (the silent ones dismissed as they came, the programs waiting for their rows). Returns the
    process and its clock, running again."""
    trouble.in_private_mounts()
    reminders_of_half_past()
    trouble.make_read_only(program.DATA_FOLDER)
    clock = program.Clock(START)
    process = program.start(clock_file=clock.file)
    program.wait_until(lambda: program.main_windows(process), 60, "the main window")
    clock.stand(HALF_PAST + datetime.timedelta(seconds=5))
    program.wait_until(lambda: len(program.owed_facts()) == TOTAL, 120, "every reminder owed")
    program.wait_until(lambda: sum(1 for fact in program.owed_facts() if fact[3] == "ok") == SILENT, 120,
                       "the silent reminders dismissed")
    assert runs() == {}, "no program runs while its row cannot be claimed"
    clock.run()
    return process, clock


def ends_at_once(process, how):
    """Sends `how` (a signal) and returns how long the program took to end."""
    began = time.monotonic()
    process.send_signal(how)
    program.ends(process, 60)
    return time.monotonic() - began


def all_recorded_once():
    """A start with the file writable records what is left: each occurrence once, nothing open
    or owed; every program ran at most once (`exactly`: once)."""
    process = program.start(at(HALF_PAST + datetime.timedelta(minutes=2)))
    program.wait_until(lambda: recorded() == TOTAL and program.count("TasksShow") == 0, 180,
                       "every occurrence recorded and carried out")
    program.wait_until(lambda: program.owed_facts() == [], 60, "nothing owed")
    assert program.stop(process, 60) == 0
    twice = program.query("SELECT TaskID, COUNT(*) FROM TasksLog GROUP BY TaskID, EventTime HAVING COUNT(*) > 1")
    assert twice == [], twice
    trouble.no_program_error()


def ended_while_recording():
    process, clock = owing_the_spell()
    trouble.make_writable(program.DATA_FOLDER)
    # The take-up, a few seconds after the file turns writable: the window answers between its
    # slices (a second start is shown the window), and another program reads the file.
    program.wait_until(lambda: recorded() > 0, 60, "the recording to begin")
    assert program.answered(b"show\n", 5), "a second start is answered while the facts are recorded"
    middle = recorded()
    assert 0 < middle < TOTAL or len(runs()) < PROGRAMS, "the end comes in the middle of the work"
    took = ends_at_once(process, signal.SIGTERM)
    print("ended %.2f s after the request, %d of %d recorded, %d programs run" % (took, middle, TOTAL, len(runs())))
    # Within a second on a quiet machine; a loaded one is given more.
    assert took < 10, "the request to end waited for the recording (%.1f s)" % took
    all_recorded_once()
    assert runs() == {"tool-%03d" % n: 1 for n in range(PROGRAMS)}, "every program ran once"


def killed_while_recording():
    process, clock = owing_the_spell()
    trouble.make_writable(program.DATA_FOLDER)
    # Killed as the facts are recorded, then as the programs run, then once more.
    moments = [lambda: recorded() > 0,
               lambda: len(runs()) > 0,
               lambda: len(runs()) > PROGRAMS // 2 or program.count("TasksShow") == 0]
    for n, moment in enumerate(moments):
        program.wait_until(moment, 180, "moment %d of the work" % n)
        ends_at_once(process, signal.SIGKILL)
        assert max(runs().values(), default=0) <= 1, "a program ran twice"
        if n + 1 < len(moments):
            process = program.start(at(HALF_PAST + datetime.timedelta(minutes=1 + n)))
            program.wait_until(lambda: program.main_windows(process), 60, "the main window")
    all_recorded_once()
    assert max(runs().values(), default=0) == 1, runs()


if __name__ == "__main__":
    program.main({"ended_while_recording": ended_while_recording, "killed_while_recording": killed_while_recording})
