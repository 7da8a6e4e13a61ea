#!/usr/bin/env python3
"""Two copies of the real program on one task database under Xvfb (two users' sessions; a
home of its own each, through tests/isolate.sh and the case):

  holder_killed       the copy that recorded the reminder of 09:30 and shows its popup is
                      killed (SIGKILL); the other copy, which never listed it, shows it within
                      about a minute (before a reminder three minutes on) and holds it from then
                      on; it is recorded once
  other_pid_namespace one copy runs in a PID namespace of its own (unshare, as root), where
                      the other cannot see its process: six due reminders that run a program
                      each run once, and the reminder of 09:30 that one copy recorded and holds
                      is not taken over by the other while the holder runs and renews its claim
  carried_out_row_back  a reminder that ran its program is carried out and its row removed;
                      the row is then written back into the file (as a merge of an older copy
                      would) and another copy starts: the program does not run again and the
                      row goes
  one_sees_read_only  one copy sees the data folder read-only (a read-only bind mount in a mount
                      namespace of its own) across two minutes in which run-program reminders
                      (one-time and hourly) come due, beside three that wait at the start, then
                      writable: each
                      action runs once and each occurrence is recorded once
  killed_after_recording  the copy that records the reminders of 09:30 (a message and one that
                      runs a program) is stopped right after its recording's transaction, before
                      it does anything else, and killed there; the other copy, whose clock
                      stands behind, shows the message and runs the program once, before its
                      own 09:31 (its clock stands until then)
  ok_in_other_copy    both copies show the popup of a reminder that waited at their start;
                      OK in one closes the other's popup within seconds, while their clocks
                      stand (no minute's work fills the lists again meanwhile)

The namespace and read-only cases need root: without it they say so and end with the skip code
77. The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import signal
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_trouble_test as trouble  # noqa: E402
import program_test as program  # noqa: E402

HALF_PAST = datetime.datetime(2025, 1, 15, 9, 30)
START = datetime.datetime(2025, 1, 15, 9, 29, 40)


def start_pair(first_command=()):
    """Both copies on the database, their clocks at START; `first_command` goes before the
    first copy's program (a namespace of its own)."""
    first = start_wrapped(first_command) if first_command else program.start(START.strftime(program.STORED))
    second = program.start(START.strftime(program.STORED), arguments=[program.DATABASE],
                           environment=program.other_session())
    return first, second


def start_wrapped(command, start=START, environment=None, clock=None):
    """The first copy's program started by `command` (the program's path goes last), its clock
    at `start` (or `clock`, a program.Clock), its environment changed by `environment`."""
    saved = program.PROGRAM
    program.PROGRAM = command[0]
    try:
        return program.start(None if clock else start.strftime(program.STORED), clock_file=clock and clock.file,
                             arguments=list(command[1:]) + [saved], environment=environment)
    finally:
        program.PROGRAM = saved


def holder_of(row_id):
    rows = program.query("SELECT Holder, CAST(Claimed AS TEXT) FROM DueClaims WHERE ID = ?", row_id)
    return rows[0] if rows else (None, None)


def holder_pid(row_id):
    """The process ID in the holder's name ("machine|boot|namespace|pid|start")."""
    holder = holder_of(row_id)[0]
    parts = (holder or "").split("|")
    return int(parts[3]) if len(parts) == 5 else None


def due_row_id(note="Call the plumber"):
    """The due row of the message task `note` (the one of 09:30), once it is recorded."""
    def rows():
        return program.query("SELECT ID FROM TasksShow WHERE Note = ?", note)
    program.wait_until(lambda: len(rows()) == 1, 60, "the reminder of 09:30 to be recorded")
    return rows()[0][0]


def tool_that_counts():
    """A program that adds a line to a file each time it runs; returns its path and a count."""
    ran = os.path.join(program.SCRATCH, "ran")
    tool = os.path.join(program.SCRATCH, "tool.sh")
    with open(tool, "w") as script:
        script.write("#!/bin/sh\necho ran >> '%s'\n" % ran)
    os.chmod(tool, 0o755)

    def runs():
        if not os.path.exists(ran):
            return 0
        with open(ran) as lines:
            return len(lines.readlines())
    return tool, runs


def no_program_error():
    assert not program.has_window("Program Error"), "a second copy is no program error"


def holder_killed():
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    clock = trouble.FakeClock(START)  # started before the copies: their clocks are no further on
    first, second = start_pair()
    row = due_row_id()
    program.wait_until(lambda: holder_pid(row) in (first.pid, second.pid), 30, "the recording copy to hold it")
    program.wait_until(lambda: len(program.visible_popups()) == 1, 30, "the popup of the copy that recorded it")
    holder, survivor = (first, second) if holder_pid(row) == first.pid else (second, first)
    # The other copy looks at the claims every minute, so it shows the reminder before that of a
    # minute at least two minutes on; waiting out the claim's lease (five minutes) would not.
    later = (clock.now() + datetime.timedelta(minutes=3)).replace(second=0, microsecond=0)
    program.add_one_time_task(later, "Water the plants", HALF_PAST)
    holder.send_signal(signal.SIGKILL)
    holder.wait()
    program.wait_until(lambda: len(program.visible_popups()) == 0, 20, "the killed copy's popup to go")
    later_recorded = lambda: program.count("TasksLog") > 1  # noqa: E731
    program.wait_until(lambda: len(program.visible_popups()) == 1 or later_recorded(), 360,
                       "the other copy to show the reminder")
    assert not later_recorded(), "shown within about a minute, before the reminder of %s" % later
    assert holder_pid(row) == survivor.pid, "held by the copy that runs"
    assert trouble.recorded("Call the plumber") == (1, 1), "recorded once"
    no_program_error()
    assert program.stop(survivor) == 0


def in_pid_namespace_command():
    if os.geteuid() != 0:
        print("skipped: a PID namespace of its own needs root")
        sys.exit(77)
    # The copy in the namespace is told to end (SIGTERM) when the wrapper that made it ends.
    return ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"]


def other_pid_namespace():
    command = in_pid_namespace_command()
    program.make_database()
    tool, runs = tool_that_counts()
    program.add_tool_reminders(tool, 6)
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    first, second = start_pair(command)
    row = due_row_id()
    program.wait_until(lambda: holder_of(row)[0] is not None, 30, "the recording copy to hold it")
    holder, claimed = holder_of(row)
    # The holder renews its claim every minute: after its second renewal the other copy has
    # looked at the claims at least once since, and would have taken the row then.
    for renewal in range(2):
        program.wait_until(lambda: holder_of(row)[1] != claimed, 150, "the holder to renew its claim")
        claimed = holder_of(row)[1]
        assert holder_of(row)[0] == holder, "not taken over while its holder runs: %s, then %s" % (holder, holder_of(row)[0])
    assert len(program.visible_popups()) == 1, "the reminder shows once, not %d times" % len(program.visible_popups())
    program.wait_until(lambda: program.count("TasksShow") == 1, 30, "every program reminder carried out")
    assert runs() == 6, "each reminder's program runs once, not %d times for six" % runs()
    no_program_error()
    assert program.stop(second) == 0
    # The wrapper passes no signal on; the copy in the namespace ends with it (SIGTERM). It saves
    # its settings on the way out: the case ends once it has, not while it still writes them.
    in_namespace = child_pids(first.pid)
    first.kill()
    first.wait()
    program.wait_until(lambda: not any(os.path.exists("/proc/%d" % pid) for pid in in_namespace), 60,
                       "the copy in the namespace to end")


def child_pids(pid):
    with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
        return [int(child) for child in children.read().split()]


def read_only_view_command():
    """The first copy's program in a mount namespace of its own, where the data folder is a
    read-only bind mount (the other copy sees it writable); root only, else the skip code."""
    if os.geteuid() != 0:
        print("skipped: a read-only bind mount needs root")
        sys.exit(77)
    script = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"'
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh", program.DATA_FOLDER]


def one_sees_read_only():
    command = read_only_view_command()
    program.make_database()
    tool, runs = tool_that_counts()
    program.add_tool_reminders(tool, 3)
    # A one-time task, done once carried out, and an hourly one, which stays.
    events = [HALF_PAST, HALF_PAST + datetime.timedelta(minutes=1)]
    created = START.replace(minute=0, second=0)
    program.add_one_time_task(events[0], "Run the tool", created, **program.tool_action(tool))
    program.add_message_task("Run the tool hourly", created, Type=0, Line="31", StartTime="2025-01-01 00:00:00",
                             **program.tool_action(tool))
    first, second = start_pair(command)
    clock = trouble.FakeClock(START)
    # The first copy sees the file read-only across both minutes (what it carries out first is
    # owed), and does not keep the other from writing meanwhile; then it sees it writable.
    clock.wait_for(events[-1] + datetime.timedelta(seconds=20))
    program.wait_until(lambda: runs() >= 5, 30, "the copy that can write to carry out every reminder meanwhile")
    subprocess.run(["nsenter", "--target", str(first.pid), "--mount",
                    "mount", "-o", "remount,bind,rw", program.DATA_FOLDER], check=True)
    program.wait_until(lambda: runs() >= 5 and program.count("TasksShow") == 0 and not program.owed_facts(), 60,
                       "every action run and nothing owed by the copy that saw the file read-only")
    # A minute's work of both copies after that, where anything carried out twice shows.
    clock.wait_for(events[-1] + datetime.timedelta(minutes=1, seconds=15))
    assert runs() == 5, "each action runs once, not %d times for five" % runs()
    history = program.query("SELECT EventTime FROM TasksLog ORDER BY EventTime")
    assert history == [(event.strftime(program.STORED),) for event in events], "each recorded once: %s" % history
    assert program.count("TasksShow") == 0, "no carried-out row comes back"
    no_program_error()
    assert program.stop(first) == 0 and program.stop(second) == 0


def carried_out_row_back():
    program.make_database()
    tool, runs = tool_that_counts()
    program.add_tool_reminders(tool, 1)
    row = program.query("SELECT * FROM TasksShow")[0]
    columns = [c[1] for c in program.query("PRAGMA table_info(TasksShow)")]
    first = program.start(START.strftime(program.STORED))
    program.wait_until(lambda: program.count("TasksShow") == 0 and runs() == 1, 60, "the reminder carried out")
    # The row comes back as it was, with its ID, as a merge of an older copy of the file writes it.
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        connection.execute("INSERT INTO TasksShow (%s) VALUES (%s)" % (", ".join(columns), ", ".join("?" * len(columns))),
                           row)
    connection.close()
    second = program.start(START.strftime(program.STORED), arguments=[program.DATABASE],
                           environment=program.other_session())
    program.wait_until(lambda: program.has_window("Quillaby") and program.count("TasksShow") == 0, 90,
                       "the row that came back to go")
    assert runs() == 1, "the program runs once, not %d times" % runs()
    no_program_error()
    assert program.stop(first) == 0 and program.stop(second) == 0


def stopped(process):
    """True when `process` is stopped (by a signal), as /proc shows it."""
    with open("/proc/%d/stat" % process.pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"


def killed_after_recording():
    program.make_database()
    tool, runs = tool_that_counts()
    created = datetime.datetime(2025, 1, 15, 9, 0)
    program.add_one_time_task(HALF_PAST, "Call the plumber", created)
    program.add_one_time_task(HALF_PAST, "Run the tool", created, **program.tool_action(tool))
    next_minute = HALF_PAST + datetime.timedelta(minutes=1)
    program.add_one_time_task(next_minute, "A minute on", created)
    # The recording copy gets a library that stops it right after a commit once the case arms
    # it. Both clocks stand until both windows show (a start on a loaded machine may take long),
    # the recorder's before 09:30 and the other's 50 s behind it; then the recorder's runs to
    # 09:30, and the other's stands there until it has carried out what the recorder left.
    armed = os.path.join(program.SCRATCH, "armed")
    stopper = {"QB_STOP_DATABASE": program.DATABASE, "QB_STOP_ARMED": armed}
    preload = ["sh", "-c", 'LD_PRELOAD="$LD_PRELOAD:%s" exec "$@"' % os.environ["QB_STOP_AFTER_COMMIT"], "sh"]
    recorder_clock = program.Clock(HALF_PAST - datetime.timedelta(seconds=100), "recorder-clock")
    other_clock = program.Clock(HALF_PAST - datetime.timedelta(seconds=50), "other-clock")
    recorder = start_wrapped(preload, environment=stopper, clock=recorder_clock)
    other = program.start(clock_file=other_clock.file, arguments=[program.DATABASE],
                          environment=program.other_session())
    program.wait_until(lambda: program.visible_windows(recorder) and program.visible_windows(other), 90,
                       "both copies' windows")
    # Armed once the start's own writes are over, with nothing due before 09:30.
    open(armed, "w").close()
    recorder_clock.run()
    program.wait_until(lambda: stopped(recorder), 150, "the recording copy to stop after its commit")
    assert program.count("TasksShow") == 2, "the reminders of 09:30 are recorded"
    recorder.send_signal(signal.SIGKILL)
    recorder.wait()
    program.wait_until(lambda: runs() >= 1 and program.visible_popups(), 240,
                       "the other copy to run the tool and show the message")
    # Carried out by the other copy before its own 09:30 and 09:31 came.
    assert program.count("TasksLog") == 2, "carried out before the reminder of 09:31 is recorded"
    other_clock.run()
    program.wait_until(lambda: program.count("TasksLog") == 3, 120, "the reminder of 09:31")
    assert runs() == 1, "the program runs once, not %d times" % runs()
    assert program.query("SELECT Note FROM TasksLog WHERE EventTime = ? ORDER BY Note", HALF_PAST.strftime(program.STORED)) \
        == [("Call the plumber",), ("Run the tool",)], "each recorded once"
    no_program_error()
    assert program.stop(other) == 0


def ok_in_other_copy():
    program.make_database()
    program.add_open_reminder("Call the plumber")
    desktop = program.AccessibleDesktop()
    clock = program.Clock(START)
    first = program.start(clock_file=clock.file, environment=desktop.environment)
    second = program.start(clock_file=clock.file, arguments=[program.DATABASE],
                           environment=dict(program.other_session(), **desktop.environment))
    program.wait_until(lambda: len(program.visible_popups()) == 2, 60, "both copies' popups")
    program.wait_until(lambda: all(program.window_size(popup) == (380, 128) for popup in program.visible_popups()),
                       10, "the popups' showing animation to end")
    # The popups lie on one another: the click reaches the one on top, of either copy.
    desktop.click(first, "Desktop popup", "OK")
    program.wait_until(lambda: program.count("TasksShow") == 0, 20, "the reminder acknowledged")
    program.wait_until(lambda: not program.visible_popups(), 20, "the other copy's popup to close")
    no_program_error()
    assert program.stop(first) == 0 and program.stop(second) == 0


if __name__ == "__main__":
    program.main(globals())
