#!/usr/bin/env python3
"""The real program under Xvfb while its task database is in trouble (tests/isolate.sh gives
each case a home of its own):

  lock_across_minute  another process takes the database's write lock at 09:29:40 (as a
                      backup tool or the sqlite3 shell does) and keeps it until 09:30:25: the
                      reminder of 09:30 is recorded once the lock is gone, at its own minute
                      (before the reminder of 09:31), and no program-error window opens
  end_with_damaged_file  the database file is cut to half its length while the program runs;
                      SIGTERM (log-off) ends the program within seconds: nothing the closing
                      steps meet (the compaction of a file that is no database) waits for a click
  locked_at_start     another process holds the database exclusively (a backup tool at log-in)
                      from before the start to 09:30:30, across the reminder of 09:30: the
                      window shows, no program-error window and no "open another database", the
                      reminder is recorded once after the lock is gone and the one of 09:31 on
                      time
  write_locked_at_start  the same with the write lock held (a reader may still open the file):
                      the start and then the tick take the file up only once it is free
  read_only_at_start  the data folder is read-only (a read-only bind mount) at the start: the
                      reminder of 09:30 pops up at its minute, and once the folder is writable
                      again it is recorded once, at its minute, without a second popup (the
                      reminder of 09:31 pops up on a later pass)
  read_only_while_running  the same mount made read-only and writable again while the program
                      runs: the same
  owed_across_a_restart  the mount made read-only while the program runs; the reminder of
                      09:30 pops up, the program ends (log-off) while the file still cannot be
                      written, and starts again once it can: the reminder is recorded once, at
                      its minute and not as missed (what was owed outlived the program)
  copy_renamed_over   the mount made read-only while the program runs; after the reminder of
                      09:30 popped up, a copy of the database is renamed over it (a sync tool's
                      replace) and the mount is made writable: the reminder is recorded once,
                      into the file now at the path
  other_database_renamed_over  the same with another reminder database renamed over it: nothing
                      is recorded into that one, the fact stays owed, and the desktop's message
                      says in one sentence what was not recorded
  acts_while_read_only  the mount made read-only while the program runs, with the editor of a
                      task open: the reminder of 09:30 that pops up then is dismissed (OK), a
                      new task is refused (Ctrl+N opens no editor) and the editor's save (Alt+S)
                      is refused with the reason while the editor stays open; Ctrl+Q ends the
                      program, and a start once the file can be written records the dismissed
                      reminder once, as carried out at its minute, shows it no more, and the
                      refused edit is not in the file
  start_check_owed_across_a_restart  another process holds the write lock when the program
                      starts in the minute of a reminder; Ctrl+Q ends it while it still owes
                      that minute's check, and a start a few minutes later with the lock gone
                      records the reminder once, as missed
  start_check_owed_restart_in_its_minute  the same with the next start still in that minute:
                      the reminder is recorded once, at its minute
  show_all_while_held  another process holds the database exclusively while "Show All" is
                      chosen from the history's menu: the history keeps today's rows and the
                      status bar says the database is in use (no message, no program error);
                      once the other process lets go, the history shows every row by the choice
                      kept, and the status bar says nothing more
  two_programs        two copies of the program (two users' sessions) on one database with
                      reminders that run a program: each program runs once, also after the
                      copies looked again at the claims they found held (a minute on: the
                      reminder of 09:31, recorded by one copy and taken over by the other once
                      the first has ended, shows both copies' passes past that point)

The read-only cases need root for the bind mount (as CI runs): without it they say so and
end with the skip code 77.

The helpers and the way a case ends are those of program_test.py.
"""

import datetime
import os
import shutil
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402
import two_copies_test as two_copies  # noqa: E402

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


def after_the_lock(clock):
    """Moves the standing clock on in its minute once another program's lock is gone: the program
    tries a busy file again a few seconds on its clock after its last try."""
    clock.stand(clock.moment + datetime.timedelta(seconds=15))


def lock_across_minute():
    program.make_database()
    half_past = datetime.datetime(2025, 1, 15, 9, 30)
    program.add_one_time_task(half_past, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    # The reminder of the next minute comes once the program has gone on past 09:30.
    program.add_one_time_task(NEXT_MINUTE, "Water the plants", datetime.datetime(2025, 1, 15, 9, 0))

    # The clock stands at 09:29:40 until the lock is held.
    start = datetime.datetime(2025, 1, 15, 9, 29, 40)
    clock = program.Clock(start)
    process = program.start(clock_file=clock.file)
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")
    holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    # A change of its own, as another program's would be, keeps the lock a writer's.
    holder.execute("UPDATE Tasks SET Note = Note")
    clock.run()
    lock_gone = datetime.datetime(2025, 1, 15, 9, 30, 25)
    clock.wait_for(lock_gone)
    # The clock stands in the minute until the program has recorded it, however long it takes to
    # see the lock gone on a loaded machine.
    clock.hold()
    assert program.count("TasksLog") == 0, "nothing can be recorded while the lock is held"
    holder.execute("COMMIT")
    holder.close()

    after_the_lock(clock)
    program.wait_until(lambda: program.count("TasksLog") >= 1, 30, "the reminder of 09:30 to be recorded")
    assert program.query("SELECT Note, EventTime, Missed FROM TasksLog") == [
        ("Call the plumber", half_past.strftime(program.STORED), 0)], "recorded within its own minute"
    program.wait_until(lambda: program.has_window("Desktop popup"), 20, "the reminder's popup")
    clock.run()
    program.wait_until(lambda: program.count("TasksLog") >= 2, 90, "the reminder of 09:31")
    assert not program.has_window("Program Error"), "a busy database is no program error"
    assert not os.path.exists(REPORT_FILE), "nothing was reported"
    assert program.stop(process) == 0
    assert recorded("Call the plumber") == (1, 1), "recorded once"


def recorded(note):
    """How often the reminder `note` is in the due list and in the history."""
    return tuple(program.query("SELECT count(*) FROM %s WHERE Note = ?" % table, note)[0][0]
                 for table in ("TasksShow", "TasksLog"))


def no_program_error():
    assert not program.has_window("Program Error"), "an unavailable database is no program error"
    assert not os.path.exists(REPORT_FILE), "nothing was reported"


def locked_at_start(begin="BEGIN EXCLUSIVE"):
    program.make_database()
    half_past = datetime.datetime(2025, 1, 15, 9, 30)
    program.add_one_time_task(half_past, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    program.add_one_time_task(half_past + datetime.timedelta(minutes=1), "Water the plants",
                              datetime.datetime(2025, 1, 15, 9, 0))
    holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    holder.execute(begin)
    holder.execute("UPDATE Tasks SET Note = Note")

    # The clock stands before 09:30 until the window shows, then in 09:30 while the file is held,
    # and in 09:31 until its reminder is recorded, however long each takes on a loaded machine.
    clock = program.Clock(datetime.datetime(2025, 1, 15, 9, 29, 40))
    process = program.start(clock_file=clock.file)
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")
    clock.run()
    clock.wait_for(datetime.datetime(2025, 1, 15, 9, 30, 30))
    clock.hold()
    assert not program.has_window("Options"), "a busy file is waited for, no other one is asked for"
    no_program_error()
    holder.execute("ROLLBACK")
    holder.close()

    after_the_lock(clock)
    program.wait_until(lambda: program.count("TasksLog") >= 1, 30, "the reminder of 09:30 to be recorded")
    clock.stand(datetime.datetime(2025, 1, 15, 9, 31, 5))
    program.wait_until(lambda: program.count("TasksLog") >= 2, 90, "the reminder of 09:31 to be recorded")
    history = program.query("SELECT Note, EventTime, ExecutedTime FROM TasksLog ORDER BY ID")
    assert [row[:2] for row in history] == [("Call the plumber", half_past.strftime(program.STORED)),
                                            ("Water the plants", "2025-01-15 09:31:00")], history
    assert history[1][2] == "2025-01-15 09:31:00", "the later minute on time"
    no_program_error()
    assert program.stop(process) == 0


def write_locked_at_start():
    locked_at_start("BEGIN IMMEDIATE")


def in_private_mounts():
    """The case runs in a mount namespace of its own (as root), so that a bind mount reaches the
    program it starts and nothing else; without root it ends with the skip code."""
    if os.environ.get("QB_PRIVATE_MOUNTS"):
        return
    if os.geteuid() != 0:
        print("skipped: a read-only bind mount needs root")
        sys.exit(77)
    env = dict(os.environ, QB_PRIVATE_MOUNTS="1")
    sys.exit(subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable] + sys.argv,
                            env=env).returncode)


def make_read_only(folder):
    subprocess.run(["mount", "--bind", folder, folder], check=True)
    subprocess.run(["mount", "-o", "remount,bind,ro", folder], check=True)


def make_writable(folder):
    # As a file system remounted writable: the program keeps what it has open there.
    subprocess.run(["mount", "-o", "remount,bind,rw", folder], check=True)


HALF_PAST = datetime.datetime(2025, 1, 15, 9, 30)
NEXT_MINUTE = HALF_PAST + datetime.timedelta(minutes=1)


def start_standing(moment, environment=None):
    """The program (`environment` changing its environment) with its clock standing at `moment`
    until the case moves it; returns the process and its clock (program.Clock)."""
    clock = program.Clock(moment)
    return program.start(clock_file=clock.file, environment=environment), clock


def popup_in_its_minute(clock, minute):
    """Moves the clock into `minute` and holds it there until one popup is on the screen: the
    reminder of that minute pops up in its minute, however long the program takes. Then the
    clock runs on."""
    clock.stand(minute + datetime.timedelta(seconds=5))
    program.wait_until(lambda: len(program.visible_popups()) == 1, 60, "the reminder's popup at %s" % minute)
    clock.run()


def popup_while_read_only(start_read_only, next_minute_task=False, environment=None):
    """The program (`environment` changing its environment) with the reminder of 09:30 popped
    up at its minute while the data folder is read-only (from the start, or from a moment before
    09:30 while the program runs); returns the process and its clock. `next_minute_task` adds a
    one-time task of 09:31."""
    in_private_mounts()
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    if next_minute_task:
        program.add_one_time_task(NEXT_MINUTE, "Water the plants", datetime.datetime(2025, 1, 15, 9, 0))
    if start_read_only:
        make_read_only(program.DATA_FOLDER)
    process, clock = start_standing(datetime.datetime(2025, 1, 15, 9, 29, 30), environment)
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")
    if not start_read_only:
        program.wait_until(lambda: program.holds_for_writing(process), 30, "the program's writable connection")
        make_read_only(program.DATA_FOLDER)
    popup_in_its_minute(clock, HALF_PAST)
    assert program.count("TasksLog") == 0, "nothing reaches the file while it cannot be written"
    return process, clock


def read_only_popup_then_recorded(start_read_only):
    process, clock = popup_while_read_only(start_read_only, next_minute_task=True)
    history = lambda: program.query("SELECT Note, EventTime, Missed FROM TasksLog ORDER BY ID")  # noqa: E731
    clock.wait_for(datetime.datetime(2025, 1, 15, 9, 30, 40))
    # Writable again within 09:30: the clock stands there until the reminder is recorded.
    clock.hold()
    make_writable(program.DATA_FOLDER)
    # The program looks for a writable file every few seconds of its clock: it may have looked in
    # the held second before the folder became writable, so the clock moves on past the next look.
    clock.stand(clock.moment + datetime.timedelta(seconds=6))
    program.wait_until(lambda: program.count("TasksLog") == 1, 30, "the reminder to be recorded")
    assert history() == [("Call the plumber", HALF_PAST.strftime(program.STORED), 0)], history()
    clock.run()
    # The reminder of 09:31 pops up in a later pass than the one that recorded 09:30: a second
    # popup of 09:30 would be there by then.
    program.wait_until(lambda: program.count("TasksLog") >= 2 and len(program.visible_popups()) >= 2, 60,
                       "the reminder of 09:31 and its popup")
    assert len(program.visible_popups()) == 2, "each shown once"
    assert history() == [("Call the plumber", HALF_PAST.strftime(program.STORED), 0),
                         ("Water the plants", NEXT_MINUTE.strftime(program.STORED), 0)], history()
    no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksShow") == 2 and program.count("TasksLog") == 2, "recorded once"


def read_only_at_start():
    read_only_popup_then_recorded(True)


def read_only_while_running():
    read_only_popup_then_recorded(False)


def owed_across_a_restart():
    process, _ = popup_while_read_only(False)
    half_past = HALF_PAST
    assert program.stop(process) == 0, "the end waits for nothing the file owes"
    make_writable(program.DATA_FOLDER)

    later = datetime.datetime(2025, 1, 15, 9, 35)
    process = program.start(later.strftime(program.STORED))
    program.wait_until(lambda: program.count("TasksLog") >= 1, 30, "the owed reminder to be recorded")
    clock = FakeClock(later)
    clock.wait_for(datetime.datetime(2025, 1, 15, 9, 36, 10))
    assert program.query("SELECT Note, EventTime, ExecutedTime, Missed FROM TasksLog") == [
        ("Call the plumber", half_past.strftime(program.STORED), half_past.strftime(program.STORED), 0)], \
        "recorded once, at its minute, not as missed at the next start"
    no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksShow") == 1 and program.count("TasksLog") == 1, "recorded once"


def writable_view():
    """The scratch folder through a mount of its own, which stays writable while the data
    folder's mount is read-only: another program's way to the same files."""
    view = os.path.join(program.SCRATCH, "view")
    os.makedirs(view)
    subprocess.run(["mount", "--bind", program.SCRATCH, view], check=True)
    return lambda path: os.path.join(view, os.path.relpath(path, program.SCRATCH))


def other_database():
    """Another reminder database, made by the program in another user's documents folder (an
    identity of its own). Its task 1 is due tomorrow: task 1 here is the reminder of 09:30."""
    documents = os.path.join(program.SCRATCH, "other", "Documents")
    database = os.path.join(documents, "Quillaby", "reminders.qlby")
    process = program.start(environment=program.other_session(documents))
    program.wait_until(lambda: os.path.exists(database) and program.has_window("Quillaby"), 30, "the other database")
    assert program.stop(process) == 0
    program.add_one_time_task(HALF_PAST + datetime.timedelta(days=1), "Feed the cat", HALF_PAST, database)
    return database


def same_database():
    return program.DATABASE


def history_of_task_one():
    return program.query("SELECT Note, EventTime FROM TasksLog WHERE TaskID = 1 UNION ALL "
                         "SELECT Note, EventTime FROM TasksShow WHERE TaskID = 1")


# A file renamed over the database's path while the data folder cannot be written (as a sync
# tool replaces it: a copy beside it, renamed over it), with the reminder of 09:30 owed: once
# the folder is writable, what the file at the path holds, the facts still owed, and the
# desktop's messages that say what was not recorded.
RENAMED_OVER = {
    "copy_renamed_over": (same_database, [("Call the plumber", "2025-01-15 09:30:00")] * 2, 0, 0),
    "other_database_renamed_over": (other_database, [], 1, 1),
}
NOT_RECORDED = ("1 reminder(s) that came due while the reminder database %s could not be written were not recorded "
                "in it, because the file at that path is now another reminder database.")


def renamed_over_while_read_only():
    in_private_mounts()
    source, history, owed, told = RENAMED_OVER[sys.argv[1]]
    replacement = source()
    messages = program.DesktopMessages()
    process, clock = popup_while_read_only(False, environment=messages.environment)
    program.wait_until(lambda: len(program.owed_facts()) == 1, 10, "the reminder of 09:30 to be owed")
    seen = writable_view()
    copy = seen(program.DATABASE) + ".sync"
    shutil.copyfile(seen(replacement), copy)
    os.rename(copy, seen(program.DATABASE))
    make_writable(program.DATA_FOLDER)
    not_recorded = lambda: [text for text in messages.texts() if "not recorded" in text]  # noqa: E731
    # The file at the path is looked at each minute.
    if owed:
        program.wait_until(lambda: not_recorded(), 120, "the user to be told what was not recorded")
    else:
        program.wait_until(lambda: program.count("TasksLog") == 1, 120, "the owed reminder to be recorded")
    # A minute's work on the file at the path, where anything recorded twice or told again shows.
    clock.wait_for(clock.now().replace(second=0, microsecond=0) + datetime.timedelta(minutes=1, seconds=15))
    assert history_of_task_one() == history, history_of_task_one()
    assert len(program.owed_facts()) == owed, program.owed_facts()
    assert not_recorded() == [NOT_RECORDED % program.DATABASE] * told, messages.texts()
    no_program_error()
    assert program.stop(process) == 0


copy_renamed_over = other_database_renamed_over = renamed_over_while_read_only


EDITOR = "Reminder Settings"


def dismiss_notice(process, title):
    """Without a notification service the notice of the database's state is listed in the notice
    window, titled by its newest notice; it blocks nothing, but the user closes it before going
    on, as it may stand over what the case clicks. A state that ends meanwhile takes its notice
    back before the key reaches it."""
    program.wait_until(lambda: program.windows_named(process, title), 60, "the notice '%s'" % title)
    for notice in program.windows_named(process, title):
        try:
            program.press(notice, "Return")
        except subprocess.CalledProcessError:
            pass  # gone already
    program.wait_until(lambda: not program.windows_named(process, title), 10, "the notice to close")


def acknowledge_popup(desktop, process, popup):
    """OK in the popup `popup` of `process`, clicked where `desktop` (an accessible desktop the
    program was started on) shows it: its link, which acknowledges the reminder also while the
    database cannot be written (the main window's OK is refused then, as every write is)."""
    program.wait_until(lambda: program.window_size(popup) == (380, 128), 10, "the popup's showing animation")
    # Over any other program's popup at the same place (another copy's).
    subprocess.run(["xdotool", "windowraise", popup], check=True)
    desktop.click(process, "Desktop popup", "OK")
    program.wait_until(lambda: popup not in program.visible_popups(), 10, "the popup to close")


def acts_while_read_only():
    in_private_mounts()
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    program.add_one_time_task(datetime.datetime(2025, 1, 15, 11, 0), "Water the plants",
                              datetime.datetime(2025, 1, 15, 9, 0))
    # The clock stands before 09:30 until the editor is open and the folder read-only.
    desktop = program.AccessibleDesktop()
    process, clock = start_standing(datetime.datetime(2025, 1, 15, 9, 29, 15), desktop.environment)
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    main = program.main_windows(process)[0]
    # The task of 11:00 opened from the one-time list while the file can be written, its
    # message changed.
    program.press(main, "ctrl+Tab", "Tab", "Home", "Return")
    program.wait_until(lambda: program.windows_named(process, EDITOR), 20, "the editor")
    (editor,) = program.windows_named(process, EDITOR)
    program.press(editor, "alt+e", "ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "50", "Edited while read-only"], check=True)

    make_read_only(program.DATA_FOLDER)
    popup_in_its_minute(clock, HALF_PAST)
    dismiss_notice(process, "The reminder database cannot be written")
    (popup,) = program.visible_popups()
    acknowledge_popup(desktop, process, popup)

    # A new task is refused as for a file opened read-only, and the key says why in one
    # message: Ctrl+N opens no editor. Then the edited task's Save is refused with its reason.
    for window, keys, what in ((main, "ctrl+n", "a new task"), (editor, "alt+s", "the save")):
        shown = set(program.visible_windows(process))
        program.press(window, keys)
        program.wait_until(lambda: set(program.visible_windows(process)) - shown, 20, "the reason %s is refused" % what)
        (reason,) = set(program.visible_windows(process)) - shown
        assert program.windows_named(process, EDITOR) == [editor], "no editor for a new task"
        program.press(reason, "Return")
        program.wait_until(lambda: reason not in program.visible_windows(process), 10, "the message to close")
    assert program.windows_named(process, EDITOR) == [editor], "the editor keeps its edits for a later try"

    program.press(main, "ctrl+q")
    assert program.ends(process, 30) == 0, "the end waits for nothing the file owes"
    no_program_error()
    make_writable(program.DATA_FOLDER)

    later = datetime.datetime(2025, 1, 15, 9, 35)
    process = program.start(later.strftime(program.STORED))
    program.wait_until(lambda: program.count("TasksLog") >= 1, 30, "the dismissed reminder to be recorded")
    FakeClock(later).wait_for(datetime.datetime(2025, 1, 15, 9, 36, 10))
    at_half_past = HALF_PAST.strftime(program.STORED)
    assert program.query("SELECT Note, EventTime, ExecutedTime, Missed FROM TasksLog") == [
        ("Call the plumber", at_half_past, at_half_past, 0)], "recorded once, as carried out at its minute"
    assert program.count("TasksShow") == 0, "the dismissed reminder is not shown again"
    assert program.query("SELECT Note FROM Tasks") == [("Water the plants",)], "the refused edits are not in the file"
    no_program_error()
    assert program.stop(process) == 0


def start_check_owed(restart, missed):
    """The write lock held when the program starts in the minute of a reminder (09:30:05) and
    Ctrl+Q while that minute is owed; the next start, at `restart` with the lock gone, records
    the reminder once (`missed` as it was shown at that start or not)."""
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", datetime.datetime(2025, 1, 15, 9, 0))
    holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    holder.execute("UPDATE Tasks SET Note = Note")
    # Each start's clock stands in the minute it starts in, however long the start takes.
    process, _ = start_standing(datetime.datetime(2025, 1, 15, 9, 30, 5))
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    dismiss_notice(process, "Reminders are waiting")
    program.press(program.main_windows(process)[0], "ctrl+q")
    assert program.ends(process, 30) == 0, "the program ends owing the start's check"
    holder.execute("ROLLBACK")
    holder.close()
    assert program.count("TasksLog") == 0, "nothing could be recorded while the lock was held"
    no_program_error()

    process, clock = start_standing(restart)
    program.wait_until(lambda: program.count("TasksLog") >= 1, 30, "the owed minute to be checked")
    clock.run()
    clock.wait_for(restart.replace(second=0) + datetime.timedelta(minutes=1, seconds=10))
    assert program.query("SELECT Note, EventTime, Missed FROM TasksLog") == [
        ("Call the plumber", HALF_PAST.strftime(program.STORED), missed)], "the owed minute recorded once"
    no_program_error()
    assert program.stop(process) == 0


def start_check_owed_across_a_restart():
    start_check_owed(datetime.datetime(2025, 1, 15, 9, 33), 1)


def start_check_owed_restart_in_its_minute():
    start_check_owed(datetime.datetime(2025, 1, 15, 9, 30, 40), 0)


def two_programs():
    program.make_database()
    tool, runs = two_copies.tool_that_counts()
    # Due reminders that run the tool, waiting in the database when both copies start.
    program.add_tool_reminders(tool, 6)
    program.add_one_time_task(NEXT_MINUTE, "Water the plants", datetime.datetime(2025, 1, 15, 9, 0))
    first, second = two_copies.start_pair()
    clock = FakeClock(two_copies.START)
    program.wait_until(lambda: runs() == 6, 60, "every reminder's program to run")
    clock.wait_for(NEXT_MINUTE)
    # The copy that records 09:31 shows it; the other takes it over once that copy has ended.
    row = two_copies.due_row_id("Water the plants")
    program.wait_until(lambda: two_copies.holder_pid(row) in (first.pid, second.pid), 30, "the recording copy to hold it")
    recorder, other = (first, second) if two_copies.holder_pid(row) == first.pid else (second, first)
    assert program.stop(recorder) == 0
    program.wait_until(lambda: two_copies.holder_pid(row) == other.pid and len(program.visible_popups()) == 1, 120,
                       "the other copy to show the reminder of 09:31")
    assert runs() == 6, "each reminder's program runs once, not %d times for six" % runs()
    assert program.count("TasksShow") == 1, "the programs' reminders are carried out"
    no_program_error()
    assert program.stop(other) == 0


ACCESSIBLE_TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessible_texts.py")
IN_USE = "Reminders wait: the database is in use"


def shown_parts(desktop, process, window="Quillaby"):
    """What the windows named `window` of `process` show, as a screen reader finds it: a list of
    (role, name) and, for a list, (role, name, "rows N"). Empty until the program has shown
    itself on the accessibility bus."""
    found = subprocess.run([program.SYSTEM_PYTHON, ACCESSIBLE_TEXTS, str(process.pid), window],
                           env=dict(os.environ, **desktop.environment), capture_output=True, text=True)
    return [tuple(line.split("\t")) for line in found.stdout.splitlines()]


def shown_rows(parts):
    """The rows of the one list shown; None while the screen reader finds none."""
    lists = [int(part[2].split()[1]) for part in parts if len(part) == 3 and part[2].startswith("rows ")]
    return lists[0] if len(lists) == 1 else None


def show_all_while_held():
    program.make_database()
    # Two rows of today and three of earlier days, from the day before to a month back.
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        for number, executed in enumerate(["2025-01-15 09:00:00", "2025-01-15 09:30:00", "2025-01-14 09:00:00",
                                           "2025-01-10 09:00:00", "2024-12-15 09:00:00"]):
            connection.execute("INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, "
                               "PlannedOptions, AcionType, SoundType, Interval) VALUES (?, 1, ?, 0, ?, ?, ?, 0, 1, 0, 1)",
                               (1000 + number, "Entry %d" % number, executed, executed, executed))
    connection.close()
    desktop = program.AccessibleDesktop()
    process, clock = start_standing(datetime.datetime(2025, 1, 15, 10, 0, 0), desktop.environment)
    program.wait_until(lambda: program.main_windows(process), 60, "the main window")
    (window,) = program.main_windows(process)[:1]
    # The history's tab, today's rows by the filter the program starts with.
    program.press(window, "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")
    program.click_list(window)
    program.wait_until(lambda: shown_rows(shown_parts(desktop, process)) == 2, 30, "today's rows of the history")

    holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    # "Show All" is the last entry of the history's menu.
    program.press(window, "shift+F10", "Up", "Return")
    program.wait_until(lambda: ("label", IN_USE) in shown_parts(desktop, process), 30, "the status bar to tell the wait")
    assert shown_rows(shown_parts(desktop, process)) == 2, "the rows shown stay while the file is held"
    no_program_error()
    holder.execute("ROLLBACK")
    holder.close()

    # The program looks at a busy file again a few seconds on its clock after its last try.
    after_the_lock(clock)
    # The choice held: the history is read by it, whole.
    program.wait_until(lambda: shown_rows(shown_parts(desktop, process)) == 5, 30, "every row of the history")
    program.wait_until(lambda: ("label", IN_USE) not in shown_parts(desktop, process), 30, "the notice to go")
    no_program_error()
    assert program.stop(process) == 0


def end_with_damaged_file():
    program.make_database()
    process = program.start()
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")
    with open(program.DATABASE, "r+b") as database:
        database.truncate(os.path.getsize(program.DATABASE) // 2)
    # A closing step that waited for a click would never end: the stop's wait times out then.
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
