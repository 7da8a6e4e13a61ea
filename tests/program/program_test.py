#!/usr/bin/env python3
"""The real program under Xvfb, each case with a home of its own (tests/isolate.sh):

  fresh_start      a fresh home: the program creates its data folder and database, shows its
                   window, and ends with exit code 0 on SIGTERM (as at log-off)
  due_reminder     a one-time message task due at the next minute (the clock faked): recorded
                   once in TasksShow and TasksLog, and its desktop popup appears
  remind_later     the popup of a due message task, "Remind Later..." clicked and "In 10
                   minutes" chosen from its menu with the mouse and the keyboard (xdotool): a
                   postponed one-time task reminding 10 minutes later takes the place of the
                   due reminder
  missed_at_start  a task whose time fell while the program was not running is recorded as
                   missed at start
  clock_set_back   an hourly task fires at 09:30, then the clock is set back to 09:29:05 and a
                   one-time task for 09:30 is saved: it fires at 09:30, its own minute, and the
                   hourly task's 09:30 is not recorded again (a one-time task for 09:31,
                   saved with it, shows that the program went on past that minute)
  second_start     a second start leaves one running copy, whose window it shows with the
                   keyboard in its list: Enter acknowledges the open reminder there
  quit_key         on a desktop without a notification area (plain Xvfb), Ctrl+Q in the main
                   window ends the program with exit code 0

Every wait polls with a time-out; nothing sleeps for a fixed time.
"""

import atexit
import datetime
import glob
import os
import signal
import socket
import sqlite3
import subprocess
import sys
import time

PROGRAM = os.environ["QB_PROGRAM"]
SCRATCH = os.environ.get("QB_SCRATCH", "/tmp")
DATA_FOLDER = os.path.join(os.environ["XDG_DOCUMENTS_DIR"], "Quillaby")
DATABASE = os.path.join(DATA_FOLDER, "reminders.qlby")
LOCK = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quillaby.lock")
SOCKET = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quillaby.socket")
STORED = "%Y-%m-%d %H:%M:%S"
FAKETIME_LIBRARY = (glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1") + [""])[0]

# A bound in a case is what its wait takes at most on a quiet machine. On a loaded one (CI
# beside other builds, twice as many tests as cores) a start of the program alone can take
# several times as long, and a bound only ends a wait that failed: each is allowed this many
# times over.
LOADED = 5

started = []


def wait_until(predicate, timeout, what):
    deadline = time.monotonic() + timeout * LOADED
    while time.monotonic() < deadline:
        try:
            if predicate():
                return
        except sqlite3.OperationalError as error:
            # The program writes the file meanwhile (a loaded machine may hold its lock for longer
            # than a look waits): looked at again, as the program itself waits.
            if "locked" not in str(error):
                raise
        time.sleep(0.1)
    raise AssertionError("timed out after %ss waiting for %s" % (timeout * LOADED, what))


def ends(process, timeout=20):
    """Waits for `process` to end (`timeout` as for wait_until); returns its exit code."""
    return process.wait(timeout=timeout * LOADED)


def window_names():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    names = []
    for line in tree.splitlines():
        start = line.find('"')
        end = line.find('"', start + 1)
        if start >= 0 and end > start:
            names.append(line[start + 1:end])
    return names


def has_window(name):
    return name in window_names()


def answered(request, timeout):
    """True when the running copy answered `request` (a line): "show", the request a later start
    sends, with "shown"; anything else by closing the connection without a word once it read the
    line, which leaves its window and keyboard focus as they are. False when no copy listens yet;
    a copy that takes the request but gives no answer within `timeout` seconds raises
    socket.timeout."""
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            client.settimeout(timeout)
            client.connect(SOCKET)
            client.sendall(request)
            answer = b""
            while not answer.endswith(b"\n"):
                try:
                    part = client.recv(64)
                except ConnectionResetError:
                    part = b""  # closed as well
                if not part:
                    break
                answer += part
    except (FileNotFoundError, ConnectionRefusedError, ConnectionResetError):
        return False
    return answer == (b"shown\n" if request == b"show\n" else b"")


def start(fake_start=None, clock_file=None, arguments=(), environment=None, preexec_fn=None):
    """Starts the program; `fake_start` ("2025-01-15 09:59:55") fakes its clock from then on;
    `clock_file` instead names a file that holds such a start ("@2025-01-15 09:59:55") and
    that the case may rewrite while the program runs (set_clock): its clock jumps there.
    `arguments` go on its command line, `environment` changes its environment (None unsets),
    `preexec_fn` runs in the child before the program."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)  # the program takes the X display (xcb)
    for name, value in (environment or {}).items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    command = [PROGRAM] + list(arguments)
    if fake_start or clock_file:
        # The faketime library preloaded into the program itself (not its wrapper program), so
        # that the program is the process that the desktop's SIGTERM reaches.
        env["LD_PRELOAD"] = FAKETIME_LIBRARY
        env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"  # timers keep real time
    if fake_start:
        env["FAKETIME"] = "@" + fake_start
    elif clock_file:
        env["FAKETIME_TIMESTAMP_FILE"] = clock_file
        env["FAKETIME_NO_CACHE"] = "1"  # read at every look at the clock
    log = open(os.path.join(SCRATCH, "program-%d.log" % len(started)), "w")
    process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, preexec_fn=preexec_fn)
    started.append((process, log.name))
    return process


def stop(process, timeout=20):
    """Asks the program to end as the desktop does at log-off; returns its exit code."""
    process.send_signal(signal.SIGTERM)
    return ends(process, timeout)


def holds_for_writing(process, path=DATABASE):
    """Whether `process` has the file `path` open for writing (its connection to the database
    is made, and writable)."""
    folder = "/proc/%d/fd" % process.pid
    for descriptor in os.listdir(folder):
        try:
            if os.readlink(os.path.join(folder, descriptor)) != path:
                continue
            with open("/proc/%d/fdinfo/%s" % (process.pid, descriptor)) as info:
                fields = dict(line.split(":", 1) for line in info if ":" in line)
            flags = int(fields["flags"], 8)
        except OSError:
            continue  # closed meanwhile
        if flags & os.O_ACCMODE == os.O_RDWR:
            return True
    return False


def query(sql, *params):
    connection = sqlite3.connect(DATABASE, timeout=5)
    try:
        return connection.execute(sql, params).fetchall()
    finally:
        connection.close()


def count(table):
    return query("SELECT COUNT(*) FROM " + table)[0][0]


def make_database():
    """A first run makes the data folder and the database; it ends before the case goes on."""
    process = start()
    wait_until(lambda: os.path.exists(DATABASE) and has_window("Quillaby"), 30, "the first run")
    assert stop(process) == 0


def add_message_task(note, last_time, database=DATABASE, **schedule):
    """A message task created at `last_time` (and last fired or saved then), with the schedule's
    fields (Type, Time, Line ...) as given; other fields given (an action's) take the place of a
    message's."""
    fields = dict(Note=note, Done=0, Active=1, Created=last_time.strftime(STORED), PlannedOptions=0, AcionType=1,
                  SoundType=0, Interval=1, LastTime=last_time.strftime(STORED))
    fields.update(schedule)
    connection = sqlite3.connect(database, timeout=5)
    with connection:
        connection.execute("INSERT INTO Tasks (%s) VALUES (%s)" % (", ".join(fields), ", ".join("?" * len(fields))),
                           tuple(fields.values()))
    connection.close()


def add_one_time_task(event, note, last_time, database=DATABASE, **action):
    add_message_task(note, last_time, database, Type=5, Time=event.strftime(STORED), **action)


def tool_action(tool):
    """The fields of a task that runs the program `tool` without asking."""
    return dict(AcionType=2, TaskObjectPath=tool, TaskActionIsRun=1, TaskObjectIsFile=1, TaskAskBeforeAction=0)


def fresh_start():
    process = start()
    wait_until(lambda: os.path.exists(DATABASE), 30, "the database")
    wait_until(lambda: has_window("Quillaby"), 30, "the main window")
    assert os.path.isdir(os.path.join(DATA_FOLDER, "Backup"))
    assert os.stat(DATA_FOLDER).st_mode & 0o077 == 0, "the data folder is private"
    assert stop(process) == 0
    tables = {row[0] for row in query("SELECT name FROM sqlite_master WHERE type = 'table'")}
    assert {"Tasks", "TasksShow", "TasksLog", "Options", "WorkTime", "AccessMode"} <= tables, tables


DUE = datetime.datetime(2025, 1, 15, 10, 0)


def start_with_due_message(environment=None):
    """The program (`environment` changing its environment) started before the minute of a
    one-time message task ("Water the plants", DUE); its clock then comes to that minute and
    stands there. Returns once the reminder is recorded and its popup is there."""
    make_database()
    add_one_time_task(DUE, "Water the plants", datetime.datetime(2025, 1, 15, 9, 0))
    # The clock stands before the minute until the program runs, however long its start takes.
    clock = Clock(datetime.datetime(2025, 1, 15, 9, 59, 35))
    process = start(clock_file=clock.file, environment=environment)
    wait_until(lambda: main_windows(process), 30, "the main window")
    clock.stand(DUE + datetime.timedelta(seconds=5))
    wait_until(lambda: count("TasksShow") == 1, 60, "the reminder to be recorded")
    wait_until(lambda: has_window("Desktop popup"), 20, "the reminder's popup")
    return process


def due_reminder():
    process = start_with_due_message()
    due = DUE
    assert count("TasksLog") == 1
    history = query("SELECT Note, EventTime, Missed FROM TasksLog")
    assert history == [("Water the plants", due.strftime(STORED), 0)], history
    assert stop(process) == 0
    assert count("TasksShow") == 1 and count("TasksLog") == 1, "recorded once"
    assert count("Tasks") == 0, "a one-time task that fired is done"


def visible_popups():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Desktop popup$"],
                           capture_output=True, text=True).stdout
    return found.split()


def visible_windows(process):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid), "--name", ""],
                           capture_output=True, text=True).stdout
    return found.split()


def window_size(window):
    shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in shown.split())
    return int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))


def click_in_window(window, x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", window, str(x), str(y)], check=True)
    subprocess.run(["xdotool", "click", "1"], check=True)


def click_list(window):
    """A click in the middle of the main window lands in its list (on a row or below the rows):
    the keys go to the list from then on."""
    width, height = window_size(window)
    click_in_window(window, width // 2, height * 2 // 3)


def remind_later():
    desktop = AccessibleDesktop()
    process = start_with_due_message(desktop.environment)
    due = DUE
    wait_until(lambda: len(visible_popups()) == 1, 20, "the reminder's popup on the screen")
    (popup,) = visible_popups()
    wait_until(lambda: window_size(popup) == (380, 128), 10, "the popup's showing animation to end")
    before = len(visible_windows(process))
    desktop.click(process, "Desktop popup", "Remind Later...")
    # The menu opens at the pointer: 1 minute, 2 minutes, 5 minutes, 10 minutes, ...
    wait_until(lambda: len(visible_windows(process)) > before, 10, "the remind-later menu")
    # The pointer leaves the menu, so that no item is under it; the keyboard chooses.
    subprocess.run(["xdotool", "mousemove", "--sync", "0", "0"], check=True)
    subprocess.run(["xdotool", "key", "--delay", "100", "Down", "Down", "Down", "Down", "Return"], check=True)
    wait_until(lambda: count("TasksShow") == 0, 20, "the due reminder to go")
    tasks = query("SELECT Type, Time, PlannedOptions, SpecifiedTime, Note, AcionType FROM Tasks")
    assert len(tasks) == 1, tasks
    kind, event, option, when, note, action = tasks[0]
    # A postponed one-time task: the event it came from, reminding at the chosen time.
    assert (kind, event, option, note, action) == (6, due.strftime(STORED), 2, "Water the plants", 1), tasks
    postponed = datetime.datetime.strptime(when, STORED)
    assert due + datetime.timedelta(minutes=10) <= postponed <= due + datetime.timedelta(minutes=11), when
    wait_until(lambda: not visible_popups(), 10, "the popup to close")
    assert count("TasksLog") == 1
    assert stop(process) == 0
    assert count("TasksShow") == 0 and count("Tasks") == 1, "the postponement stands"


def missed_at_start():
    make_database()
    now = datetime.datetime.now().replace(second=0, microsecond=0)
    event = now - datetime.timedelta(hours=1)
    add_one_time_task(event, "Call back", now - datetime.timedelta(hours=3))
    process = start()
    wait_until(lambda: count("TasksLog") == 1, 30, "the missed reminder")
    assert query("SELECT Note, EventTime, Missed FROM TasksLog") == [("Call back", event.strftime(STORED), 1)]
    assert count("TasksShow") == 1
    assert stop(process) == 0


def set_clock(clock_file, moment, running=True):
    """Moves the clock of a program started with `clock_file` to `moment`; it runs on from there,
    or, not `running`, stands still there until the case moves it again (what the program does
    meanwhile, it does at `moment`)."""
    written = clock_file + ".new"
    with open(written, "w") as clock:
        clock.write(("@" if running else "") + moment.strftime(STORED) + "\n")
    os.replace(written, clock_file)  # the program never reads a half-written file


class Clock:
    """The faked clock of a program started with its file (start(clock_file=clock.file)). It
    stands still where the case puts it until the case lets it run on at the real pace, so that
    a case waits for what the program does, never for the program to be quick enough: what has
    to happen before a minute happens while the clock stands in front of it."""

    def __init__(self, moment, name="clock"):
        self.file = os.path.join(SCRATCH, name)
        self.set(moment, running=False)

    def set(self, moment, running=True):
        set_clock(self.file, moment, running)
        self.moment, self.running, self.since = moment, running, time.monotonic()

    def now(self):
        ran = time.monotonic() - self.since if self.running else 0
        return self.moment + datetime.timedelta(seconds=ran)

    def stand(self, moment):
        """Moves the clock on to `moment` and holds it there."""
        assert moment >= self.now().replace(microsecond=0), "the clock would go back from %s to %s" % (self.now(), moment)
        self.set(moment, running=False)

    def hold(self):
        """Holds the running clock where it is (a second on: never back)."""
        self.stand(self.now().replace(microsecond=0) + datetime.timedelta(seconds=1))

    def run(self):
        """Lets the standing clock run on from where it stands."""
        if not self.running:
            self.set(self.moment)

    def wait_for(self, moment):
        """Waits until the running clock shows `moment`."""
        assert self.running or self.moment >= moment, "the clock stands at %s" % self.moment
        wait_until(lambda: self.now() >= moment, 120, "the program's clock at %s" % moment)


def clock_set_back():
    make_database()
    half_past = datetime.datetime(2025, 1, 15, 9, 30)
    add_message_task("Every half past", half_past - datetime.timedelta(minutes=20), Type=0, Line="30",
                     StartTime="2025-01-01 00:00:00")
    # The clock stands in each minute the case waits in until the program has done its work
    # there, however long that takes on a loaded machine.
    clock = Clock(half_past - datetime.timedelta(seconds=8))
    process = start(clock_file=clock.file)
    wait_until(lambda: main_windows(process), 30, "the main window")
    clock.stand(half_past + datetime.timedelta(seconds=5))
    history = lambda: query("SELECT Note, EventTime, ExecutedTime, Missed FROM TasksLog ORDER BY ID")  # noqa: E731
    wait_until(lambda: len(history()) == 1, 60, "the hourly reminder of 09:30")

    # Back to 09:29:05; a one-time task for 09:30 is saved then (LastTime the minute of the
    # save, as the editor stores it). The clock runs on from there once it is saved: the
    # program's next tick sees the minute it went back to, then 09:30 comes again.
    clock.set(half_past - datetime.timedelta(seconds=55), running=False)
    add_one_time_task(half_past, "Added after the clock went back", half_past - datetime.timedelta(minutes=1))
    # The reminder of the next minute shows that the program has gone on past 09:30.
    next_minute = half_past + datetime.timedelta(minutes=1)
    add_one_time_task(next_minute, "A minute later", half_past - datetime.timedelta(minutes=1))
    clock.run()
    wait_until(lambda: len(history()) >= 2, 100, "the reminder of the task added")
    clock.hold()
    clock.stand(max(clock.moment, next_minute + datetime.timedelta(seconds=5)))
    wait_until(lambda: len(history()) >= 3, 60, "the reminder of the next minute")
    at_half_past = half_past.strftime(STORED)
    at_next_minute = next_minute.strftime(STORED)
    assert history() == [("Every half past", at_half_past, at_half_past, 0),
                         ("Added after the clock went back", at_half_past, at_half_past, 0),
                         ("A minute later", at_next_minute, at_next_minute, 0)], history()
    assert stop(process) == 0


def second_start():
    make_database()
    add_open_reminder("Water the plants")
    first = start()
    wait_until(lambda: os.path.exists(LOCK) and main_windows(first), 30, "the first copy")
    second = start()
    assert ends(second) == 0, "the second start ends"
    assert first.poll() is None, "the first copy runs on"
    assert window_names().count("Quillaby") >= 1
    # The key goes where the window put the keyboard (no window manager moves it). The window
    # takes the request in its own time: Enter is pressed until it acts.
    def enter_acknowledges():
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
        return count("TasksShow") == 0
    wait_until(enter_acknowledges, 20, "Enter to acknowledge the reminder")
    assert stop(first) == 0


def quit_key():
    process = start()
    wait_until(lambda: os.path.exists(DATABASE) and main_windows(process), 30, "the main window")
    press(main_windows(process)[0], "ctrl+q")
    assert ends(process, 30) == 0


def add_open_reminder(note):
    """A message reminder that came due before the program starts and waits to be acknowledged."""
    connection = sqlite3.connect(DATABASE, timeout=5)
    with connection:
        connection.execute(
            "INSERT INTO TasksShow (TaskID, Type, Note, AcionType, SoundType, EventTime, ExecutedTime, Missed) "
            "VALUES (100, 5, ?, 1, 0, '2025-01-15 09:00:00', '2025-01-15 09:00:00', 0)", (note,))
    connection.close()


def add_tool_reminders(tool, count):
    """Due reminders that run `tool`, waiting in the database before the program starts."""
    connection = sqlite3.connect(DATABASE, timeout=5)
    with connection:
        for n in range(count):
            connection.execute(
                "INSERT INTO TasksShow (TaskID, Type, Note, AcionType, TaskObjectPath, TaskActionIsRun, "
                "TaskObjectIsFile, TaskAskBeforeAction, SoundType, EventTime, ExecutedTime, Missed) "
                "VALUES (?, 5, 'Run the tool', 2, ?, 1, 1, 0, 0, '2025-01-15 09:00:00', '2025-01-15 09:00:00', 0)",
                (100 + n, tool))
    connection.close()


def windows_named(process, title):
    """The visible windows of `process` whose title is `title`."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name",
                            "^%s$" % title], capture_output=True, text=True).stdout
    return found.split()


def other_session(documents=None):
    """The environment of a second user's session: its own home, settings, state and lock, and
    its own documents folder where `documents` names one."""
    other = os.path.join(SCRATCH, "other")
    environment = {"HOME": other, "XDG_CONFIG_HOME": other + "/.config", "XDG_RUNTIME_DIR": other + "/run",
                   "XDG_CACHE_HOME": other + "/.cache", "XDG_STATE_HOME": other + "/.local/state"}
    if documents:
        environment["XDG_DOCUMENTS_DIR"] = documents
    for folder in environment.values():
        os.makedirs(folder, mode=0o700, exist_ok=True)
    if documents:
        with open(os.path.join(other, ".config", "user-dirs.dirs"), "w") as folders:
            folders.write('XDG_DOCUMENTS_DIR="%s"\n' % documents)
    return environment


def state_folder(state_home=None):
    """The program's state folder for the session whose XDG_STATE_HOME is `state_home`."""
    home = state_home or os.environ.get("XDG_STATE_HOME") or os.path.join(os.environ["HOME"], ".local", "state")
    return os.path.join(home, "quillaby")


def owed_facts(state_home=None):
    """The facts a copy of the program keeps as owed in its state folder's store (none without
    it): (database, task, event time, action) of each, by event time."""
    path = os.path.join(state_folder(state_home), "owed-facts.db")
    if not os.path.exists(path):
        return []
    connection = sqlite3.connect(path, timeout=5)
    try:
        return connection.execute("SELECT DatabaseKey, TaskID, EventTime, UserAction FROM OwedFacts "
                                  "WHERE SetAside = 0 ORDER BY EventTime, TaskID").fetchall()
    finally:
        connection.close()


def private_session_bus(folder, services):
    """A session bus of the case's own, listening in `folder`, on which only the services that
    `services` names (bus name: program) can be started; returns the bus process and its address."""
    folders = os.path.join(folder, "services")
    os.makedirs(folders)
    for name, program in services.items():
        with open(os.path.join(folders, name + ".service"), "w") as service:
            service.write("[D-BUS Service]\nName=%s\nExec=%s\n" % (name, program))
    config = os.path.join(folder, "session.conf")
    with open(config, "w") as text:
        text.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                   ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                   "<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>"
                   "<servicedir>%s</servicedir><policy context=\"default\"><allow send_destination=\"*\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n" % (folder, folders))
    # What the services it starts write goes to a file, never to the test's own output.
    with open(os.path.join(folder, "services.log"), "w") as log:
        bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=log, text=True)
    return bus, bus.stdout.readline().strip()


AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ACCESSIBLE_PARTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessible_parts.py")
# The interpreter for which Debian's python3-gi is installed (the accessibility bus's client).
SYSTEM_PYTHON = "/usr/bin/python3"


class AccessibleDesktop:
    """A session bus of the case's own on which the desktop's accessibility bus starts, as it
    does for a screen reader: a program started with `environment` shows the parts of its
    windows there, and the case finds a part where a user sees it (click). `services` are other
    names the bus can start (name: program)."""

    def __init__(self, folder="accessibility", services=None, accessible=True):
        own = {"org.a11y.Bus": AT_SPI_BUS_LAUNCHER} if accessible else {}
        self.bus, address = private_session_bus(os.path.join(SCRATCH, folder), dict(own, **(services or {})))
        self.environment = {"DBUS_SESSION_BUS_ADDRESS": address}
        if accessible:
            self.environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        atexit.register(self.close)

    def close(self):
        self.bus.terminate()
        self.bus.wait()

    def places(self, process, window, part):
        """Where the part named `part` of each window named `window` of `process` is on the
        screen: (x, y, width, height) each."""
        found = subprocess.run([SYSTEM_PYTHON, ACCESSIBLE_PARTS, str(process.pid), window, part],
                               env=dict(os.environ, **self.environment), capture_output=True, text=True)
        return [tuple(int(n) for n in line.split()) for line in found.stdout.splitlines()]

    def click(self, process, window, part):
        """Clicks the middle of the part named `part` (a link, a button) of the one window named
        `window` of `process`, as a user would."""
        wait_until(lambda: len(self.places(process, window, part)) == 1, 20, "'%s' in the window '%s'" % (part, window))
        ((x, y, width, height),) = self.places(process, window, part)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2)], check=True)
        subprocess.run(["xdotool", "click", "1"], check=True)


class DesktopMessages(AccessibleDesktop):
    """A desktop (above; accessible where `accessible`, for a case that clicks a part) on whose
    bus the desktop's notification service can be started (its name is activatable) but never
    starts: a monitor on the bus reads what the program sends it."""

    def __init__(self, accessible=False):
        super().__init__("bus", {"org.freedesktop.Notifications": "/bin/false"}, accessible)
        self.log = os.path.join(SCRATCH, "bus", "monitor.log")
        with open(self.log, "w") as log:
            self.monitor = subprocess.Popen(["dbus-monitor", "--address", self.environment["DBUS_SESSION_BUS_ADDRESS"],
                                             "interface='org.freedesktop.Notifications',member='Notify'"],
                                            stdout=log, stderr=subprocess.STDOUT)
        # The monitor is told its own name first: from then on it sees every message.
        wait_until(lambda: os.path.getsize(self.log) > 0, 10, "the bus's monitor")

    def close(self):
        self.monitor.terminate()
        self.monitor.wait()
        super().close()

    def texts(self):
        """The text of each message sent so far."""
        with open(self.log) as log:
            calls = log.read().split("method call ")[1:]
        texts = []
        for call in calls:
            strings = [line[len('   string "'):-1] for line in call.splitlines() if line.startswith('   string "')]
            # application, icon, title, text
            if len(strings) >= 4:
                texts.append(strings[3])
        return texts


def main_windows(process):
    return windows_named(process, "Quillaby")


def press(window, *keys):
    """The keys typed into `window`, as a user at the keyboard would."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "100"] + list(keys), check=True)


def main(cases=None):
    """Runs the case the command line names, from `cases` (this file's by default); on a
    failure the logs of the programs it started follow."""
    case = (cases or globals())[sys.argv[1]]
    try:
        case()
    except BaseException:
        for process, log in started:
            if process.poll() is None:
                process.kill()
            process.wait()
            with open(log) as text:
                sys.stderr.write("--- %s (exit %s)\n%s\n" % (log, process.returncode, text.read()))
        raise
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
