#!/usr/bin/env python3
"""The real program under Xvfb with the reminders it owes the task database while the database
cannot be written (its data folder a read-only bind mount), kept in the state folder's store
(tests/isolate.sh gives each case a home of its own; the desktop's messages are read on a
session bus of the case's own):

  state_folder_full   the state folder is a small file system that fills up after the reminder
                      of 09:30 was dismissed, and the room the store keeps is spent (its journal
                      removed): the reminder of 09:31 cannot be kept on disk, and
                      the user is told so; after a log-off and a start with the database
                      writable, the dismissed reminder is recorded once, not shown again, and the
                      one of 09:31 is recorded once
  two_copies_share_state  two copies of the program (two sessions of one user) share one state
                      folder while the database is read-only: the reminder of 09:30 is dismissed
                      in a copy that shows it, which ends; the other carries out the one of 09:31
                      and ends; a writable start records every fact of both once, and the
                      dismissed reminder is not shown again
  later_while_read_only  the reminder of 09:30 is put off by a minute while the database is
                      read-only and comes back at its time, the database still read-only; once
                      writable it is recorded as a Remind Later on a writable file records it:
                      the postponed task's occurrence at 09:31 is due, not the reminder's own row
  later_twice_while_read_only  the same reminder put off by a minute twice, back each time, the
                      database read-only: once writable the history holds both coming-backs, each
                      a postponed task chained to the one before, as on a writable file
  answers_while_read_only  two reminders of 09:30 are recorded and shown, then the folder turns
                      read-only: OK on one popup and Remind Later (10 minutes) on the other both
                      close their popups, the answers are kept and the user told once, and the
                      reminder of 09:31 is shown; once writable, the answers go to the recorded
                      rows once (one acknowledged, one postponed), nothing is recorded twice;
                      the one put off comes back at its time while the file is still read-only,
                      and is recorded as its postponed task's occurrence
  no_identity_across_restart  a database that never had an identity (only ever opened
                      read-only) owes the reminders of 09:30 (dismissed) and 09:31 across a
                      log-off; the next start, writable, records both once, at their minutes
                      and not as missed, and the dismissed one is not shown again
  backup_elsewhere    a backup copy of the database, at another path, is opened writable while
                      the reminder of 09:30 is owed to the database: nothing of it goes into the
                      backup, it stays owed, and the user is told which database it belongs to
  busy_at_start       another program reads the database (holding its lock against writers)
                      when the program starts owing a reminder that runs a program: once the
                      lock is gone the reminder is recorded once, as missed (its program could
                      not run at its minute), and its program runs once
  hostile_facts       the state folder's store and a file of an earlier version hold facts with
                      times no date holds: they are set aside and told, nothing is carried out
                      or recorded, no program error
  copy_read_only_at_start  the database is a copy of one made at another path (restored, moved
                      from another disk) and read-only from before the start: the reminder of
                      09:30 is dismissed, 09:31 comes due, the file becomes writable at 09:31:30
                      and gets an identity of its own: both are recorded once, and nothing is
                      told of another database
  earlier_version_by_path  an earlier version kept the dismissed reminder of 09:30 of a database
                      without an identity in owed-facts.json, under the database's path: a
                      writable start records it once, at its minute, and it is not due again
  store_refuses_rows  another program made the store with a column that takes no Null: the
                      reminder of 09:30 dismissed while the database is read-only cannot be kept
                      there, the user is told so, and once the file is writable it is recorded
                      once, not due again
  hand_over_opens_no_store  a second start that only hands over to the running copy opens no
                      store of owed facts (its own state folder stays without one)
  one_full_volume     the database and the state folder on one volume that fills up before
                      09:30: the user dismisses the reminder, logs off and logs in while the
                      volume is still full: the reminder is not shown again, nobody is told the
                      reminders are not kept, and once there is room it is recorded once

They need root for the bind and tmpfs mounts (as CI runs): without it they say so and end with
the skip code 77. The helpers and the way a case ends are those of program_test.py and
database_trouble_test.py.
"""

import datetime
import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_trouble_test as trouble  # noqa: E402
import program_test as program  # noqa: E402
import two_copies_test as two_copies  # noqa: E402

HALF_PAST = trouble.HALF_PAST
NEXT_MINUTE = trouble.NEXT_MINUTE
CREATED = datetime.datetime(2025, 1, 15, 9, 0)
START = datetime.datetime(2025, 1, 15, 9, 29, 30)
RESTART = datetime.datetime(2025, 1, 15, 9, 35, 45)
STATE_HOME = os.path.join(os.environ["HOME"], ".local", "state")

NOT_KEPT = "are recorded in it only while the program runs"
SET_ASIDE = "hold a time, a task or an action this program cannot use"


def at(moment):
    return moment.strftime(program.STORED)


def two_reminders():
    """The database with the reminders of 09:30 and 09:31."""
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", CREATED)
    program.add_one_time_task(NEXT_MINUTE, "Water the plants", CREATED)


def started_read_only(messages, moment=START, environment=None, arguments=(), clock_name="clock"):
    """The program started at `moment` (the data folder read-only); its process and its clock
    (program.Clock), which stands at `moment` until the case moves it on."""
    clock = program.Clock(moment, clock_name)
    process = program.start(clock_file=clock.file, arguments=arguments,
                            environment=dict(messages.environment, **(environment or {})))
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    return process, clock


def owing_program(prepare):
    """The program started at START with the data folder read-only, once `prepare` has made its
    database: the desktop's messages, its process and its clock (standing at START until the case
    moves it on)."""
    trouble.in_private_mounts()
    prepare()
    trouble.make_read_only(program.DATA_FOLDER)
    # Accessible: a case clicks its popups' OK by name.
    messages = program.DesktopMessages(accessible=True)
    return (messages,) + started_read_only(messages)


def owed(event, action=None):
    """The facts owed for the minute `event` (with `action` where given)."""
    return [fact for fact in program.owed_facts() if fact[2] == at(event) and action in (None, fact[3])]


def acknowledge_popup_of(messages, process):
    """OK in the one popup `process` shows (started on the desktop of `messages`)."""
    program.wait_until(lambda: len(program.windows_named(process, "Desktop popup")) == 1, 30, "the popup")
    (popup,) = program.windows_named(process, "Desktop popup")
    trouble.acknowledge_popup(messages, process, popup)


def remind_first_due_in_a_minute(process):
    """Remind Later on the first open reminder, in 1 minute, by the keyboard: its row's menu
    (Shift+F10), then the first item of "Remind Later..." below "OK"."""
    shown = len(program.visible_windows(process))
    program.press(program.main_windows(process)[0], "Tab", "Home", "shift+F10")
    program.wait_until(lambda: len(program.visible_windows(process)) > shown, 10, "the row's menu")
    shown = len(program.visible_windows(process))
    subprocess.run(["xdotool", "key", "--delay", "100", "Down", "Down", "Right"], check=True)
    program.wait_until(lambda: len(program.visible_windows(process)) > shown, 10, "the remind-later menu")
    subprocess.run(["xdotool", "key", "Return"], check=True)


def remind_later_by_popup(process, popup, item):
    """Remind Later on `popup` (shown by `process`): its link opens the menu at the pointer, and
    the keyboard picks the menu's `item`-th choice (1: in a minute, 4: in 10 minutes)."""
    program.wait_until(lambda: program.window_size(popup) == (380, 128), 10, "the popup's showing animation")
    shown = len(program.visible_windows(process))
    program.click_in_window(popup, 268, 111)  # its Remind Later link
    program.wait_until(lambda: len(program.visible_windows(process)) > shown, 10, "the remind-later menu")
    subprocess.run(["xdotool", "mousemove", "--sync", "0", "0"], check=True)
    subprocess.run(["xdotool", "key", "--delay", "100"] + ["Down"] * item + ["Return"], check=True)


def history():
    """The history: note, event time, the time it was carried out (not for a missed one), missed."""
    return program.query("SELECT Note, EventTime, CASE WHEN Missed THEN NULL ELSE ExecutedTime END, Missed "
                         "FROM TasksLog ORDER BY EventTime")


def open_reminders():
    return program.query("SELECT Note, EventTime FROM TasksShow ORDER BY EventTime")


def recorded_at_their_minutes(*notes):
    """The history: each of `notes` (of 09:30, 09:31, ...) once, carried out at its minute."""
    return [(note, at(HALF_PAST + datetime.timedelta(minutes=n)), at(HALF_PAST + datetime.timedelta(minutes=n)), 0)
            for n, note in enumerate(notes)]


def written_once_writable(expected_history, expected_open):
    """A start at RESTART with the database writable: what it records, once."""
    process = program.start(at(RESTART))
    program.wait_until(lambda: len(history()) >= len(expected_history), 40, "the owed reminders to be recorded")
    # The next minute checked and its pass done: anything recorded twice would be there now.
    trouble.FakeClock(RESTART).wait_for(RESTART.replace(second=0) + datetime.timedelta(minutes=1, seconds=10))
    assert history() == expected_history, history()
    assert open_reminders() == expected_open, open_reminders()
    assert program.owed_facts() == [], "nothing owed any more"
    trouble.no_program_error()
    assert program.stop(process) == 0


def both_recorded_once_writable():
    """The database writable again: a start records the reminders of 09:30 (dismissed, not open
    any more) and 09:31 once each, at their minutes."""
    trouble.make_writable(program.DATA_FOLDER)
    written_once_writable(recorded_at_their_minutes("Call the plumber", "Water the plants"),
                          [("Water the plants", at(NEXT_MINUTE))])


def two_reminders_and_a_small_state_folder():
    two_reminders()
    os.makedirs(STATE_HOME, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0700", "tmpfs", STATE_HOME], check=True)


def state_folder_full():
    messages, process, clock = owing_program(two_reminders_and_a_small_state_folder)
    # The clock stands in 09:30 until the disk is full, however long each step takes.
    clock.stand(HALF_PAST + datetime.timedelta(seconds=5))
    program.wait_until(lambda: owed(HALF_PAST), 60, "the reminder of 09:30 to be owed")
    acknowledge_popup_of(messages, process)
    program.wait_until(lambda: owed(HALF_PAST, "ok"), 20, "the dismissal to be kept")
    # The room the store keeps is spent: its journal, which stays between writes, is gone
    # (removed by a clean-up tool), and the home's disk fills up (another program's download).
    os.remove(os.path.join(program.state_folder(), "owed-facts.db-journal"))
    filler = os.open(os.path.join(STATE_HOME, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        while True:
            os.write(filler, b"x" * 4096)
    except OSError:
        pass
    finally:
        os.close(filler)
    clock.run()  # full before the next reminder
    program.wait_until(lambda: [text for text in messages.texts() if NOT_KEPT in text], 120,
                       "the user to be told that the reminder of 09:31 is not kept")
    assert program.owed_facts() == owed(HALF_PAST, "ok"), "what was kept stays whole"
    assert program.stop(process) == 0

    # Room again, and the database writable: the next start records what was kept, and the
    # reminder that was not kept is caught up as missed, once.
    os.remove(os.path.join(STATE_HOME, "filler"))
    trouble.make_writable(program.DATA_FOLDER)
    caught_up = ("Water the plants", at(NEXT_MINUTE), None, 1)
    written_once_writable(recorded_at_their_minutes("Call the plumber") + [caught_up],
                          [("Water the plants", at(NEXT_MINUTE))])


def two_copies_share_state():
    messages, first, clock = owing_program(two_reminders)
    # Another session of the same user: its own settings and lock, the same state folder.
    second, second_clock = started_read_only(messages, arguments=[program.DATABASE], clock_name="second-clock",
                                             environment=dict(program.other_session(), XDG_STATE_HOME=STATE_HOME))
    # Both clocks stand in 09:30 until the copy that dismisses its reminder has ended.
    for copy_clock in (clock, second_clock):
        copy_clock.stand(HALF_PAST + datetime.timedelta(seconds=5))
    # One copy carries the reminder of 09:30 out, or both do; one that dismisses it ends.
    program.wait_until(lambda: owed(HALF_PAST) and program.visible_popups(), 60, "the reminder of 09:30")
    # Both copies' popups may stand at the same place, the later over the other: the OK clicked
    # is that of the copy whose popup closes.
    shown = {}

    def closed():
        return [copy for copy in (first, second) if shown[copy] - set(program.windows_named(copy, "Desktop popup"))]
    for attempt in range(3):
        (popup,) = program.visible_popups()[:1]
        program.wait_until(lambda: program.window_size(popup) == (380, 128), 10, "the popup's showing animation")
        subprocess.run(["xdotool", "windowraise", popup], check=True)
        shown = {copy: set(program.windows_named(copy, "Desktop popup")) for copy in (first, second)}
        # Clicked within the popup window itself: the accessibility bus does not reach the OK of
        # a popup that another copy's stands over.
        program.click_in_window(popup, 355, 111)  # its OK link
        try:
            program.wait_until(closed, 5, "a popup to close")
            break
        except AssertionError:
            # The other copy's notice window came up over the popup as it was clicked, or the
            # popup gave way to a window of its own copy: clicked again where it stands now.
            if attempt == 2:
                raise
    (dismissing,) = closed()
    other, other_clock = (second, second_clock) if dismissing is first else (first, clock)
    program.wait_until(lambda: owed(HALF_PAST, "ok"), 20, "the dismissal to be kept")
    assert program.stop(dismissing) == 0
    other_clock.run()  # the copy that dismissed it ended before the next reminder
    program.wait_until(lambda: owed(NEXT_MINUTE), 90, "the other copy to owe the reminder of 09:31")
    assert program.stop(other) == 0
    assert owed(HALF_PAST, "ok"), "the dismissal stands"

    both_recorded_once_writable()


def one_reminder():
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", CREATED)


def later_while_read_only():
    _, process, clock = owing_program(one_reminder)
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST) and len(program.visible_popups()) == 1, 60, "the reminder's popup")
    remind_first_due_in_a_minute(process)
    program.wait_until(lambda: owed(HALF_PAST, "later") and not program.visible_popups(), 20, "the reminder put off")
    program.wait_until(lambda: len(program.visible_popups()) == 1, 120, "the reminder to come back")
    assert clock.now() >= HALF_PAST + datetime.timedelta(minutes=1), "at its time"
    assert program.count("TasksLog") == 0, "the database still cannot be written"

    trouble.make_writable(program.DATA_FOLDER)
    program.wait_until(lambda: program.count("TasksLog") == 2, 40, "the reminder to be recorded")
    # As on a writable file: the reminder shown at 09:30, then its postponed task (Type 6) that
    # came due at 09:31, whose reminder is the one due now.
    rows = program.query("SELECT TaskID, Note, EventTime, ExecutedTime, PlannedTime, Missed FROM TasksLog ORDER BY ID")
    (first, *shown), (postponed, *came_back) = rows
    assert shown[:3] == ["Call the plumber", at(HALF_PAST), at(HALF_PAST)], rows
    assert came_back == ["Call the plumber", at(HALF_PAST), at(NEXT_MINUTE), at(NEXT_MINUTE), 0], rows
    assert postponed != first, "the postponed task's occurrence"
    assert program.query("SELECT TaskID, PlannedTime FROM TasksShow") == [(postponed, at(NEXT_MINUTE))], \
        "the postponed task's reminder is due, not the reminder's own row"
    trouble.no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksLog") == 2 and program.count("TasksShow") == 1, "recorded once"


def owed_put_off():
    """The times the owed reminder is put off to, and the times it came back at before, as the
    store keeps them."""
    connection = sqlite3.connect(os.path.join(program.state_folder(), "owed-facts.db"), timeout=5)
    try:
        return connection.execute("SELECT LaterTo, ComingBacks FROM OwedFacts "
                                  "WHERE SetAside = 0 AND UserAction = 'later'").fetchall()
    finally:
        connection.close()


def later_twice_while_read_only():
    _, process, clock = owing_program(one_reminder)
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST) and len(program.visible_popups()) == 1, 60, "the reminder's popup")
    came_back = []
    for _ in range(2):
        remind_later_by_popup(process, program.visible_popups()[0], 1)
        program.wait_until(lambda: [row for row in owed_put_off() if row[0] not in came_back]
                           and not program.visible_popups(), 20, "the reminder put off")
        ((put_off_to, kept),) = owed_put_off()
        assert kept == (",".join(came_back) or None), "the times it came back at before: %s" % kept
        came_back.append(put_off_to)
        # The clock runs into the minute it was put off to, as it would through the minute.
        put_off_to = datetime.datetime.strptime(put_off_to, program.STORED)
        clock.set(max(clock.now().replace(microsecond=0), put_off_to - datetime.timedelta(seconds=10)))
        program.wait_until(lambda: len(program.visible_popups()) == 1, 60, "the reminder to come back")
        assert clock.now() >= put_off_to, "at its time"
    assert program.count("TasksLog") == 0, "the database still cannot be written"

    trouble.make_writable(program.DATA_FOLDER)
    program.wait_until(lambda: program.count("TasksLog") == 3 and program.owed_facts() == [], 40,
                       "the reminder and both coming-backs to be recorded")
    # As on a writable file: the reminder shown at 09:30, then each postponed task (Type 6),
    # chained to the one before, that came due in the minute it was put off to.
    ((first, based, previous, kind), *postponed) = program.query(
        "SELECT ID, BasedID, PreviousID, Type FROM Tasks ORDER BY ID")
    assert postponed == [(postponed[0][0], first, first, 6), (postponed[1][0], first, postponed[0][0], 6)], postponed
    minutes = [at(datetime.datetime.strptime(moment, program.STORED).replace(second=0)) for moment in came_back]
    assert program.query("SELECT TaskID, Note, EventTime, ExecutedTime, PlannedTime, Missed FROM TasksLog "
                         "ORDER BY ID")[1:] == [
        (task, "Call the plumber", at(HALF_PAST), minute, minute, 0)
        for (task, *_), minute in zip(postponed, minutes)], "both coming-backs, at their minutes"
    assert program.query("SELECT TaskID, PlannedTime FROM TasksShow") == [(postponed[1][0], minutes[1])], \
        "the last postponed task's reminder is due"
    trouble.no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksLog") == 3 and program.count("TasksShow") == 1, "recorded once"


ANSWER_KEPT = "Your answer to the reminder is kept"


def reminders_of_half_past_and_next_minute():
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", CREATED)
    program.add_one_time_task(HALF_PAST, "Pay the rent", CREATED)
    program.add_one_time_task(NEXT_MINUTE, "Water the plants", CREATED)


def answers_while_read_only():
    trouble.in_private_mounts()
    reminders_of_half_past_and_next_minute()
    messages = program.DesktopMessages(accessible=True)
    process, clock = started_read_only(messages)  # writable until the case makes it read-only
    program.wait_until(lambda: program.holds_for_writing(process), 30, "the program's writable connection")
    # The clock stands in 09:30 until the folder is read-only and both answers are given.
    clock.stand(HALF_PAST + datetime.timedelta(seconds=5))
    program.wait_until(lambda: program.count("TasksShow") == 2 and len(program.visible_popups()) == 2, 60,
                       "the reminders of 09:30, recorded")
    trouble.make_read_only(program.DATA_FOLDER)

    # OK on one popup: the program learns from that write that the file cannot be written.
    popup = program.visible_popups()[0]
    program.wait_until(lambda: program.window_size(popup) == (380, 128), 10, "the popup's showing animation")
    program.click_in_window(popup, 355, 111)  # its OK link
    program.wait_until(lambda: popup not in program.visible_popups(), 10, "the acknowledged popup to close")
    program.wait_until(lambda: owed(HALF_PAST, "ok"), 20, "the OK to be kept")

    # Remind Later on the other, in 10 minutes. Clicked within the popup: the closed popup's place
    # still holds a link of that name.
    (popup,) = program.visible_popups()
    remind_later_by_popup(process, popup, 4)
    program.wait_until(lambda: popup not in program.visible_popups(), 10, "the postponed popup to close")
    program.wait_until(lambda: owed(HALF_PAST, "later"), 20, "the Remind Later to be kept")
    assert len([text for text in messages.texts() if ANSWER_KEPT in text]) == 1, "told once"

    # The reminder of 09:31 comes due while the file still cannot be written: it is shown.
    clock.run()
    program.wait_until(lambda: owed(NEXT_MINUTE) and len(program.visible_popups()) == 1, 120,
                       "the reminder of 09:31 on the screen")
    assert program.count("TasksLog") == 2 and program.count("TasksShow") == 2, "the database still cannot be written"

    # The reminder put off comes back at its time, the file still read-only.
    put_off_to = HALF_PAST + datetime.timedelta(minutes=10, seconds=5)
    # The clock runs into its minute, as it would through the ten minutes.
    clock.set(put_off_to - datetime.timedelta(seconds=15))
    program.wait_until(lambda: len(program.visible_popups()) == 2, 60, "the reminder put off to come back")
    assert clock.now() >= put_off_to, "at its time"
    assert program.count("TasksLog") == 2, "the database still cannot be written"

    trouble.make_writable(program.DATA_FOLDER)
    program.wait_until(lambda: program.count("TasksLog") == 4 and program.owed_facts() == [], 40,
                       "the answers and the reminders of 09:31 and 09:40 to be recorded")
    (postponed,) = program.query("SELECT ID, Note, Type, Time, PlannedOptions, SpecifiedTime FROM Tasks WHERE Type = 6")
    assert postponed[1:5] == ("Pay the rent", 6, at(HALF_PAST), 2), postponed
    came_back = datetime.datetime.strptime(postponed[5], program.STORED)
    assert put_off_to - datetime.timedelta(seconds=5) <= came_back <= put_off_to + datetime.timedelta(minutes=1), \
        postponed
    # As on a writable file: the reminder shown at 09:30, then its postponed task's occurrence
    # that came back, which is the one due now.
    rows = program.query("SELECT TaskID, Note, EventTime, ExecutedTime, Missed FROM TasksLog ORDER BY ID")
    assert sorted(row[1:] for row in rows if row[0] != postponed[0]) == sorted(
        recorded_at_their_minutes("Call the plumber", "Water the plants") +
        [("Pay the rent", at(HALF_PAST), at(HALF_PAST), 0)]), rows
    (back,) = [row[1:] for row in rows if row[0] == postponed[0]]
    assert back[:2] == ("Pay the rent", at(HALF_PAST)) and back[3] == 0, rows
    assert put_off_to.replace(second=0) <= datetime.datetime.strptime(back[2], program.STORED) <= came_back, rows
    assert sorted(open_reminders()) == [("Pay the rent", at(HALF_PAST)), ("Water the plants", at(NEXT_MINUTE))], \
        open_reminders()
    assert program.query("SELECT COUNT(*) FROM TasksShow WHERE TaskID = ?", postponed[0]) == [(1,)], \
        "the postponed task's reminder is due, not the reminder's own row"
    trouble.no_program_error()
    assert program.stop(process) == 0
    assert program.count("TasksLog") == 4 and program.count("TasksShow") == 2, "recorded once"


def without_identity():
    """The database made, its identity taken away: a file only ever opened read-only since."""
    two_reminders()
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        connection.execute("DROP TABLE DatabaseIdentity")
    connection.close()


def no_identity_across_restart():
    messages, process, clock = owing_program(without_identity)
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST), 60, "the reminder of 09:30 to be owed")
    acknowledge_popup_of(messages, process)
    program.wait_until(lambda: owed(HALF_PAST, "ok") and owed(NEXT_MINUTE), 90, "the dismissal and 09:31 owed")
    assert program.owed_facts()[0][0] == "path:" + program.DATABASE, "kept under the path of the file"
    assert program.stop(process) == 0

    both_recorded_once_writable()


BACKUP = os.path.join(program.SCRATCH, "backups", "reminders.qlby")


def one_reminder_and_a_backup():
    """A backup made before the task of 09:30 was added; its own task 1 is another one."""
    program.make_database()
    os.makedirs(os.path.dirname(BACKUP))
    shutil.copyfile(program.DATABASE, BACKUP)
    program.add_one_time_task(HALF_PAST + datetime.timedelta(days=1), "Feed the cat", CREATED, BACKUP)
    program.add_one_time_task(HALF_PAST, "Call the plumber", CREATED)


def backup_elsewhere():
    messages, process, clock = owing_program(one_reminder_and_a_backup)
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST), 60, "the reminder of 09:30 to be owed")
    assert program.stop(process) == 0

    # The backup opened (from the command line) while the database still cannot be written.
    process = program.start(at(RESTART), arguments=[BACKUP], environment=messages.environment)
    told = lambda: [text for text in messages.texts() if program.DATABASE in text and BACKUP in text]  # noqa: E731
    program.wait_until(told, 40, "the user to be told the reminder belongs to the database")
    connection = sqlite3.connect(BACKUP, timeout=5)
    try:
        recorded = connection.execute("SELECT Note FROM TasksLog UNION ALL SELECT Note FROM TasksShow").fetchall()
    finally:
        connection.close()
    assert recorded == [], "nothing goes into the backup: %s" % recorded
    assert len(owed(HALF_PAST)) == 1, "still owed to the database"
    assert len(told()) == 1, messages.texts()
    trouble.no_program_error()
    assert program.stop(process) == 0


def busy_at_start():
    tool, runs = two_copies.tool_that_counts()

    def reminder_that_runs_the_tool():
        program.make_database()
        program.add_one_time_task(HALF_PAST, "Run the tool", CREATED, **program.tool_action(tool))

    messages, process, clock = owing_program(reminder_that_runs_the_tool)
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST), 60, "the reminder of 09:30 to be owed")
    assert runs() == 0, "its program waits for a due row in the database"
    assert program.stop(process) == 0

    trouble.make_writable(program.DATA_FOLDER)
    # A reader (a backup tool): the program can read and connect, and cannot write.
    reader = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
    reader.execute("BEGIN")
    reader.execute("SELECT COUNT(*) FROM Tasks").fetchall()
    process = program.start(at(RESTART), environment=messages.environment)
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    assert program.count("TasksLog") == 0, "nothing recorded while the reader holds the file"
    reader.execute("COMMIT")
    reader.close()
    program.wait_until(lambda: runs() == 1 and program.count("TasksShow") == 0, 60,
                       "the reminder to be recorded and its program to run")
    assert history() == [("Run the tool", at(HALF_PAST), None, 1)], history()
    trouble.FakeClock(RESTART).wait_for(RESTART.replace(second=0) + datetime.timedelta(minutes=1, seconds=10))
    assert runs() == 1, "its program runs once"
    assert program.owed_facts() == []
    trouble.no_program_error()
    assert program.stop(process) == 0


def hostile_facts():
    trouble.in_private_mounts()
    program.make_database()
    program.add_one_time_task(HALF_PAST, "Call the plumber", CREATED)
    (identity,) = program.query("SELECT Identity FROM DatabaseIdentity")[0]
    state = program.state_folder()
    # The store the first run made, and a file of an earlier version beside it.
    store = sqlite3.connect(os.path.join(state, "owed-facts.db"), timeout=5)
    with store:
        for event in ("10000-01-01 00:00:00", 1e300, 0):
            store.execute("INSERT INTO OwedFacts (DatabaseKey, TaskID, EventTime, ExecutedTime, Missed, UserAction, "
                          "LaterEachStartup) VALUES (?, 1, ?, '2025-01-15 09:30:00', 0, 'none', 0)", (identity, event))
    store.close()
    # The earlier version kept times as seconds since 1899-12-30.
    zero = datetime.datetime(1899, 12, 30)
    seconds = (HALF_PAST - zero).total_seconds()
    beyond = (datetime.datetime(9999, 12, 31, 23, 59, 59) - zero).total_seconds() + 365 * 86400
    facts = [dict(database=identity, task=1, event=event, executed=seconds, planned=0, missed=False, action="none",
                  laterTo=0, laterEachStartup=False) for event in (1e300, beyond, 0)]
    with open(os.path.join(state, "owed-facts.json"), "w") as legacy:
        json.dump(dict(format=1, facts=facts), legacy)
    before = program.query("SELECT LastTime, Done FROM Tasks")

    messages = program.DesktopMessages()
    process = program.start(at(datetime.datetime(2025, 1, 15, 9, 20)), environment=messages.environment)
    program.wait_until(lambda: program.main_windows(process), 30, "the main window")
    program.wait_until(lambda: [text for text in messages.texts() if SET_ASIDE in text], 30,
                       "the user to be told of the facts set aside")
    assert [text for text in messages.texts() if SET_ASIDE in text] == [
        text for text in messages.texts() if text.startswith("6 reminder(s)")], messages.texts()
    store = sqlite3.connect(os.path.join(state, "owed-facts.db"), timeout=5)
    try:
        assert store.execute("SELECT COUNT(*) FROM OwedFacts WHERE SetAside = 1").fetchone()[0] == 6, "kept"
    finally:
        store.close()
    assert not os.path.exists(os.path.join(state, "owed-facts.json")), "moved over"
    assert program.count("TasksLog") == 0 and program.count("TasksShow") == 0, "nothing carried out or recorded"
    assert program.query("SELECT LastTime, Done FROM Tasks") == before, "the database untouched"
    trouble.no_program_error()
    assert program.stop(process) == 0


NOT_RECORDED = "not recorded"


def restored_copy():
    """The database with the reminders of 09:30 and 09:31, a copy of one made at another path
    (restored from a backup, moved from another disk): its identity names the file there."""
    two_reminders()
    connection = sqlite3.connect(program.DATABASE, timeout=5)
    with connection:
        connection.execute("UPDATE DatabaseIdentity SET Path = ?, File = '2049:4242'",
                           (os.path.join(program.SCRATCH, "old-disk", "reminders.qlby"),))
    connection.close()


def copy_read_only_at_start():
    messages, process, clock = owing_program(restored_copy)
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST), 60, "the reminder of 09:30 to be owed")
    acknowledge_popup_of(messages, process)
    program.wait_until(lambda: owed(HALF_PAST, "ok") and owed(NEXT_MINUTE), 90, "the dismissal and 09:31 owed")
    clock.wait_for(NEXT_MINUTE + datetime.timedelta(seconds=30))
    trouble.make_writable(program.DATA_FOLDER)
    program.wait_until(lambda: len(history()) == 2, 60, "the owed reminders to be recorded")
    # A minute's work on the writable file: anything recorded twice, or told, shows by then.
    clock.wait_for(NEXT_MINUTE + datetime.timedelta(minutes=1, seconds=15))
    assert history() == recorded_at_their_minutes("Call the plumber", "Water the plants"), history()
    assert open_reminders() == [("Water the plants", at(NEXT_MINUTE))], open_reminders()
    assert program.owed_facts() == [], program.owed_facts()
    assert not [text for text in messages.texts() if NOT_RECORDED in text], messages.texts()
    trouble.no_program_error()
    assert program.stop(process) == 0


def serial_seconds(moment):
    """A time as the earlier version's file kept it: seconds since 1899-12-30."""
    return (moment - datetime.datetime(1899, 12, 30)).total_seconds()


def earlier_version_by_path():
    without_identity()
    state = program.state_folder()
    os.makedirs(state, mode=0o700, exist_ok=True)
    dismissed = dict(database="path:" + program.DATABASE, task=1, event=serial_seconds(HALF_PAST),
                     executed=serial_seconds(HALF_PAST), planned=0, missed=False, action="ok", laterTo=0,
                     laterEachStartup=False)
    with open(os.path.join(state, "owed-facts.json"), "w") as legacy:
        json.dump(dict(format=1, facts=[dismissed]), legacy)
    messages = program.DesktopMessages()
    process = program.start(at(RESTART), environment=messages.environment)
    program.wait_until(lambda: len(history()) == 2, 40, "the owed reminder to be recorded")
    trouble.FakeClock(RESTART).wait_for(RESTART.replace(second=0) + datetime.timedelta(minutes=1, seconds=10))
    caught_up = ("Water the plants", at(NEXT_MINUTE), None, 1)
    assert history() == recorded_at_their_minutes("Call the plumber") + [caught_up], history()
    assert open_reminders() == [("Water the plants", at(NEXT_MINUTE))], "the dismissed one is not due again"
    assert program.owed_facts() == [], program.owed_facts()
    assert not [text for text in messages.texts() if NOT_RECORDED in text], messages.texts()
    trouble.no_program_error()
    assert program.stop(process) == 0


def one_reminder_and_a_refusing_store():
    one_reminder()
    store = os.path.join(program.state_folder(), "owed-facts.db")
    for path in glob.glob(store + "*"):
        os.remove(path)
    connection = sqlite3.connect(store, timeout=5)
    with connection:
        connection.execute("CREATE TABLE OwedFacts (DatabaseKey TEXT, TaskID INTEGER, EventTime TEXT, "
                           "ExecutedTime TEXT, PlannedTime TEXT, Missed INTEGER, UserAction TEXT, LaterTo TEXT, "
                           "LaterEachStartup INTEGER, DatabasePath TEXT, DatabaseFile TEXT, "
                           "SetAside INTEGER NOT NULL DEFAULT 0, Extra TEXT NOT NULL)")
    connection.close()


def store_refuses_rows():
    messages, process, clock = owing_program(one_reminder_and_a_refusing_store)
    clock.run()
    program.wait_until(lambda: program.visible_popups(), 60, "the reminder's popup")
    acknowledge_popup_of(messages, process)
    program.wait_until(lambda: [text for text in messages.texts() if NOT_KEPT in text], 30,
                       "the user to be told that the reminders are not kept")
    assert program.owed_facts() == [], "the store took nothing"
    trouble.make_writable(program.DATA_FOLDER)
    program.wait_until(lambda: program.count("TasksLog") == 1, 40, "the reminder to be recorded")
    assert history() == recorded_at_their_minutes("Call the plumber"), history()
    assert open_reminders() == [], "dismissed: not due again"
    trouble.no_program_error()
    assert program.stop(process) == 0


def hand_over_opens_no_store():
    first = program.start()
    program.wait_until(lambda: os.path.exists(program.LOCK) and program.main_windows(first), 30, "the first copy")
    state_home = os.path.join(program.SCRATCH, "second-state")
    second = program.start(environment={"XDG_STATE_HOME": state_home})
    assert program.ends(second) == 0, "the second start hands over and ends"
    assert not os.path.exists(os.path.join(program.state_folder(state_home), "owed-facts.db"))
    assert program.stop(first) == 0


def one_full_volume():
    trouble.in_private_mounts()
    one_reminder()
    volume = os.path.join(program.SCRATCH, "volume")
    os.makedirs(volume)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8m,mode=0700", "tmpfs", volume], check=True)
    # The data folder and the state folder as they are, moved onto the one volume.
    for name, folder in (("data", program.DATA_FOLDER), ("state", STATE_HOME)):
        shutil.copytree(folder, os.path.join(volume, name), symlinks=True)
        subprocess.run(["mount", "--bind", os.path.join(volume, name), folder], check=True)
    messages = program.DesktopMessages(accessible=True)
    process, clock = started_read_only(messages)
    # Another program's download fills the volume.
    filler = os.path.join(volume, "filler")
    descriptor = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        while True:
            os.write(descriptor, b"x" * 4096)
    except OSError:
        pass
    finally:
        os.close(descriptor)
    assert clock.now() < HALF_PAST, "full before the reminder"
    clock.run()
    program.wait_until(lambda: owed(HALF_PAST), 60, "the reminder of 09:30 to be owed")
    acknowledge_popup_of(messages, process)
    program.wait_until(lambda: owed(HALF_PAST, "ok"), 20, "the dismissal to be kept")
    assert program.stop(process) == 0

    # Logged in again, the volume still full: a minute's work, and nothing to show.
    process, clock = started_read_only(messages, RESTART)
    clock.run()
    clock.wait_for(RESTART.replace(second=0) + datetime.timedelta(minutes=1, seconds=10))
    assert not program.windows_named(process, "Desktop popup"), "not shown again"
    assert owed(HALF_PAST, "ok"), program.owed_facts()
    assert not [text for text in messages.texts() if NOT_KEPT in text], messages.texts()
    os.remove(filler)
    program.wait_until(lambda: program.count("TasksLog") == 1, 120, "the reminder to be recorded")
    assert history() == recorded_at_their_minutes("Call the plumber"), history()
    assert open_reminders() == [], "dismissed: not due again"
    # The history's row is committed before the fact leaves the store, in a write of its own.
    program.wait_until(lambda: program.owed_facts() == [], 20, "the recorded fact to leave the store")
    trouble.no_program_error()
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
