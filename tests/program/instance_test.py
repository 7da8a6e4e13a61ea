#!/usr/bin/env python3
"""One running copy per user, whatever lies in the runtime folder; each case with a home of its
own (tests/isolate.sh):

  same_instant         two copies started in the same instant, 20 times over, each time with an
                       empty runtime folder: one runs, the other hands over to it and ends
  odd_lock             a FIFO, a folder and a dangling link at the lock path: the program starts
                       within seconds and keeps what it found, moved aside
  foreign_folder       a runtime folder of another user, and one that others may write to, each
                       with a held lock and a listening socket in it: the program uses a folder
                       of its own and starts, and never calls that socket
  idle_connections     a thousand idle connections to the socket while a reminder comes due (the
                       program limited to 1024 descriptors): the reminder is recorded, its popup
                       shows, and a later start still brings up the main window
  other_database       a later start that names another database asks the running copy whether
                       to open it, and a yes opens it; one that names the database in use asks
                       nothing
  database_in_use_by_links  later starts that name the database in use through a link, a
                       linked folder, a hard link or a relative name ask nothing; another file
                       behind a link is asked about

Every wait polls with a time-out; nothing sleeps for a fixed time.
"""

import configparser
import datetime
import fcntl
import glob
import os
import resource
import shutil
import socket
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402  the shared starts, waits and tasks

RUNTIME = os.environ["XDG_RUNTIME_DIR"]
SOCKET = os.path.join(RUNTIME, "quillaby.socket")
OWN_FOLDER = os.path.join(os.environ["XDG_CACHE_HOME"], "quillaby-runtime")
SETTINGS = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quillaby", "Quillaby.conf")


def main_window_shown(process):
    return bool(program.main_windows(process))


def same_instant():
    program.make_database()
    for round_number in range(20):
        runtime = os.path.join(program.SCRATCH, "run-%d" % round_number)
        os.mkdir(runtime, 0o700)
        copies = [program.start(environment={"XDG_RUNTIME_DIR": runtime}) for _ in range(2)]
        program.wait_until(lambda: any(copy.poll() is not None for copy in copies), 30, "one copy to hand over and end")
        ended = [copy for copy in copies if copy.poll() is not None]
        assert len(ended) == 1 and ended[0].returncode == 0, "round %d: %s" % (round_number, [c.returncode for c in copies])
        (running,) = [copy for copy in copies if copy.poll() is None]
        program.wait_until(lambda: program.has_window("Quillaby"), 30, "the running copy's window")
        assert running.poll() is None, "round %d: the running copy runs on" % round_number
        assert program.stop(running) == 0


def odd_lock():
    program.make_database()
    makers = {
        "a FIFO": lambda path: os.mkfifo(path, 0o600),
        "a folder": lambda path: os.mkdir(path, 0o700),
        "a dangling link": lambda path: os.symlink("/nonexistent/quillaby.lock", path),
    }
    for what, make in makers.items():
        os.remove(program.LOCK)
        make(program.LOCK)
        process = program.start()
        program.wait_until(lambda: os.path.exists(SOCKET) and program.has_window("Quillaby"), 15,
                           "the program to start with %s at the lock path" % what)
        assert stat.S_ISREG(os.lstat(program.LOCK).st_mode), what
        moved = glob.glob(program.LOCK + ".moved-*")
        assert len(moved) == 1, (what, moved)
        assert program.stop(process) == 0
        for path in moved:
            if os.path.isdir(path) and not os.path.islink(path):
                os.rmdir(path)
            else:
                os.remove(path)


def plant_running_copy(folder):
    """A lock held and a socket listening in `folder`, as another user's copy would leave them."""
    lock = open(os.path.join(folder, "quillaby.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(os.path.join(folder, "quillaby.socket"))
    listener.listen(8)
    listener.setblocking(False)
    return lock, listener


def foreign_folder():
    program.make_database()
    folders = {
        "another user's": (12345, 0o700),
        "writable by others": (os.getuid(), 0o777),
    }
    for what, (owner, mode) in folders.items():
        foreign = os.path.join(program.SCRATCH, "foreign")
        os.mkdir(foreign)
        lock, listener = plant_running_copy(foreign)
        for name in os.listdir(foreign):
            os.chown(os.path.join(foreign, name), owner, owner)
        os.chown(foreign, owner, owner)
        os.chmod(foreign, mode)
        process = program.start(environment={"XDG_RUNTIME_DIR": foreign})
        program.wait_until(lambda: os.path.exists(os.path.join(OWN_FOLDER, "quillaby.socket")), 15,
                           "the program to listen in a folder of its own (%s)" % what)
        program.wait_until(lambda: program.has_window("Quillaby"), 15, "the main window")
        assert process.poll() is None, what
        assert stat.S_IMODE(os.stat(OWN_FOLDER).st_mode) == 0o700, what
        try:
            listener.accept()
            raise AssertionError("the program called the socket in %s" % what)
        except BlockingIOError:
            pass
        assert program.stop(process) == 0
        if os.path.exists(os.path.join(OWN_FOLDER, "quillaby.socket")):
            os.remove(os.path.join(OWN_FOLDER, "quillaby.socket"))
        listener.close()
        lock.close()
        shutil.rmtree(foreign)


def limit_descriptors():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(512, hard), hard))


def connect_idle():
    """A connection that sends nothing; made once the program's queue of new connections has room."""
    deadline = time.monotonic() + 60 * program.LOADED
    while True:
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.setblocking(False)
        try:
            connection.connect(SOCKET)
            return connection
        except BlockingIOError:
            connection.close()
            assert time.monotonic() < deadline, "the program takes no connections"
            time.sleep(0.01)


def idle_connections():
    program.make_database()
    due = datetime.datetime(2025, 1, 15, 10, 0)
    program.add_one_time_task(due, "Water the plants", datetime.datetime(2025, 1, 15, 9, 0))
    # The clock stands before the reminder's minute until the connections are made.
    start = datetime.datetime(2025, 1, 15, 9, 59, 40)
    clock_file = os.path.join(program.SCRATCH, "clock")
    program.set_clock(clock_file, start, running=False)
    process = program.start(clock_file=clock_file, preexec_fn=limit_descriptors)
    program.wait_until(lambda: os.path.exists(SOCKET), 30, "the socket")
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(4096, hard)), hard))
    idle = [connect_idle() for _ in range(1000)]
    program.set_clock(clock_file, start)
    program.wait_until(lambda: program.count("TasksShow") == 1, 60, "the reminder to be recorded")
    program.wait_until(lambda: program.has_window("Desktop popup"), 20, "the reminder's popup")
    later = program.start()
    assert program.ends(later) == 0, "the later start hands over and ends"
    program.wait_until(lambda: main_window_shown(process), 20, "the main window on the screen")
    assert process.poll() is None
    for connection in idle:
        connection.close()
    assert program.stop(process) == 0


def stored_database_path():
    settings = configparser.ConfigParser(interpolation=None)
    settings.optionxform = str
    settings.read(SETTINGS)
    return settings.get("DatabaseLocation", "Path", fallback=None)


def other_database():
    program.make_database()
    other = os.path.join(program.SCRATCH, "Other Tasks.qlby")
    shutil.copyfile(program.DATABASE, other)
    process = program.start()
    program.wait_until(lambda: os.path.exists(SOCKET), 30, "the socket")
    same = program.start(arguments=[program.DATABASE])
    assert program.ends(same) == 0
    program.wait_until(lambda: main_window_shown(process), 30, "the main window")
    (main_window,) = program.main_windows(process)
    # A relative path, made whole against the later start's working folder.
    later = subprocess.Popen([program.PROGRAM, os.path.basename(other)], cwd=program.SCRATCH,
                             env={k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"})
    assert program.ends(later) == 0, "the later start hands over and ends"
    program.wait_until(lambda: len(program.main_windows(process)) == 2, 20, "the question")
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:  # only the other database is asked about
        assert len(program.main_windows(process)) == 2, program.main_windows(process)
        time.sleep(0.2)
    (question,) = [window for window in program.main_windows(process) if window != main_window]
    subprocess.run(["xdotool", "windowfocus", "--sync", question], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+y"], check=True)
    program.wait_until(lambda: stored_database_path() == other, 20, "the other database in use")
    assert program.stop(process) == 0


def no_question_for(process, seconds):
    """Only the main window stays for `seconds`: no question came."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        assert len(program.main_windows(process)) == 1, program.main_windows(process)
        time.sleep(0.2)


def database_in_use_by_links():
    program.make_database()
    links = os.path.join(program.SCRATCH, "links")
    os.mkdir(links)
    os.symlink(program.DATABASE, os.path.join(links, "link.qlby"))
    os.symlink(program.DATA_FOLDER, os.path.join(links, "Linked folder"))
    hard = os.path.join(program.DATA_FOLDER, "hard.qlby")
    os.link(program.DATABASE, hard)
    other = os.path.join(program.SCRATCH, "Other Tasks.qlby")
    shutil.copyfile(program.DATABASE, other)
    os.symlink(other, os.path.join(links, "other.qlby"))
    process = program.start()
    program.wait_until(lambda: os.path.exists(SOCKET), 30, "the socket")
    program.wait_until(lambda: main_window_shown(process), 30, "the main window")
    (main_window,) = program.main_windows(process)
    # Relative names are made whole against the later start's working folder.
    for folder, named in ((links, "link.qlby"), (links, os.path.join("Linked folder", "reminders.qlby")),
                          (program.DATA_FOLDER, "hard.qlby"), (links, os.path.join(links, "link.qlby"))):
        later = subprocess.Popen([program.PROGRAM, named], cwd=folder,
                                 env={k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"})
        assert program.ends(later) == 0, "the later start hands over and ends"
        no_question_for(process, 2)
    # The database in use stays, by the name it was opened by (the first start's keeps none).
    assert stored_database_path() in (None, program.DATABASE), stored_database_path()
    # Another file behind a link is another database: asked about, and a no keeps the one in use.
    later = program.start(arguments=[os.path.join(links, "other.qlby")])
    assert program.ends(later) == 0
    program.wait_until(lambda: len(program.main_windows(process)) == 2, 20, "the question about the other file")
    (question,) = [window for window in program.main_windows(process) if window != main_window]
    subprocess.run(["xdotool", "windowfocus", "--sync", question], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+n"], check=True)
    program.wait_until(lambda: len(program.main_windows(process)) == 1, 20, "the question to close")
    assert stored_database_path() in (None, program.DATABASE), stored_database_path()
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
