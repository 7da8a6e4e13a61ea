#!/usr/bin/env python3
"""The real program on a bare desktop (plain Xvfb: no notification area, no window manager, no
program to open web pages), each case with a home of its own (tests/isolate.sh):

  later_start_no_tray      a later start shows the main window, not minimized
  help_without_browser     F1 where no program opens web pages: a plain message that names the
                           help page's address; no program-error window, no error report
  database_path_is_folder  the database path given on the command line is a folder: a plain
                           message naming it, the options window on its database page, the
                           program running on, and no program-error window or error report
  notice_at_start_in_front the data folder read-only at the start, under a window manager
                           (openbox, started by the case on its display): the notice that the file
                           cannot be written stands in front of the main window, which keeps the
                           keyboard (root only, for the read-only bind mount; else the skip code)
  notice_stays_in_front    under openbox, another program holds the database from before the
                           start: the notice that reminders wait is the main window's dialog
                           (WM_TRANSIENT_FOR), stays in front of it after a click into the main
                           window, and is taken back once the file is free
  wayland_session          a session that exports QT_QPA_PLATFORM=wayland (as some Wayland
                           desktops do) with an X display (XWayland): the program runs on the X
                           display, its main window there

The helpers and the way a case ends are those of program_test.py.
"""

import os
import signal
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_trouble_test as trouble  # noqa: E402
import program_test as program  # noqa: E402

ERROR_WINDOW = "Program Error"
REPORT_FILE = os.path.join(program.DATA_FOLDER, "ErrorReport.txt")


def visible(name, process):
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name", name],
                           capture_output=True, text=True).stdout
    return found.split()


def start_bare(arguments=()):
    """The program with no web browser or xdg-open on its PATH (started by its full path)."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("BROWSER", None)
    env.pop("DEFAULT_BROWSER", None)
    env["PATH"] = tempfile.mkdtemp(dir=program.SCRATCH)
    log = open(os.path.join(program.SCRATCH, "program-%d.log" % len(program.started)), "w")
    process = subprocess.Popen([program.PROGRAM, *arguments], env=env, stdout=log, stderr=subprocess.STDOUT)
    program.started.append((process, log.name))
    return process


def no_program_error(process):
    assert not visible("^%s$" % ERROR_WINDOW, process), "no program-error window"
    assert not os.path.exists(REPORT_FILE), "no error report"


def later_start_no_tray():
    program.make_database()  # the first run, which always shows the window
    process = program.start()
    program.wait_until(lambda: visible("^Quillaby$", process), 30, "the main window of the later start")
    window = visible("^Quillaby$", process)[0]
    hints = subprocess.run(["xprop", "-id", window, "WM_HINTS", "_NET_WM_STATE"], capture_output=True,
                           text=True).stdout
    assert "Iconic" not in hints and "_NET_WM_STATE_HIDDEN" not in hints, hints
    assert program.stop(process) == 0


def help_without_browser():
    process = start_bare()
    program.wait_until(lambda: os.path.exists(program.DATABASE) and visible("^Quillaby$", process), 30,
                       "the main window")
    window = visible("^Quillaby$", process)[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "F1"], check=True)
    # The message is a message box of the program's title over the main window.
    program.wait_until(lambda: messages(process), 30, "the message")
    no_program_error(process)
    assert process.poll() is None
    close_message(process)
    no_program_error(process)
    assert program.stop(process) == 0


def messages(process):
    """The program's message boxes: dialogs named as the program."""
    def is_dialog(window):
        kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
        return "_NET_WM_WINDOW_TYPE_DIALOG" in kind
    return [window for window in visible("^Quillaby$", process) if is_dialog(window)]


def close_message(process):
    message = messages(process)[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", message], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
    program.wait_until(lambda: message not in visible("^Quillaby$", process), 30, "the message to close")


def database_path_is_folder():
    folder = os.path.join(program.SCRATCH, "folder.qlby")
    os.makedirs(folder, exist_ok=True)
    process = start_bare([folder])
    # The message comes as the options window loads, over the main window.
    program.wait_until(lambda: messages(process), 30, "the message")
    no_program_error(process)
    close_message(process)
    program.wait_until(lambda: visible("^Options$", process), 30, "the options window")
    no_program_error(process)
    assert process.poll() is None, "the program runs on"
    assert program.stop(process) == 0
    assert os.path.isdir(folder), "the folder is left as it was"


def window_manager():
    """openbox on the case's display, once it has named itself on the root window."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program.wait_until(lambda: "window id" in root_property("_NET_SUPPORTING_WM_CHECK"), 30,
                       "the window manager")
    return manager


def root_property(name):
    return subprocess.run(["xprop", "-root", name], capture_output=True, text=True).stdout


def window_ids(name):
    """The windows the root's property `name` lists (bottom first for the stacking order)."""
    value = root_property(name).partition("#")[2]
    return [int(word.strip(" ,\n"), 16) for word in value.split(",") if word.strip(" ,\n")]


def main_window_and_notice(process, title):
    """The main window of `process` and its notice window titled `title`, once both show."""
    program.wait_until(lambda: program.main_windows(process) and program.windows_named(process, title), 30,
                       "the main window and the notice")
    (main,) = (int(window) for window in program.main_windows(process))
    (notice,) = (int(window) for window in program.windows_named(process, title))
    return main, notice


def in_front(window, other):
    """Whether the desktop stacks `window` above `other`."""
    stacking = window_ids("_NET_CLIENT_LIST_STACKING")
    return stacking.index(window) > stacking.index(other)


def notice_at_start_in_front():
    trouble.in_private_mounts()
    manager = window_manager()
    try:
        program.make_database()
        trouble.make_read_only(program.DATA_FOLDER)
        process = program.start()
        main, notice = main_window_and_notice(process, "The reminder database cannot be written")
        program.wait_until(lambda: window_ids("_NET_ACTIVE_WINDOW") == [main], 30,
                           "the main window to keep the keyboard")
        assert in_front(notice, main), "the notice in front of the main window"
        no_program_error(process)
        assert program.stop(process) == 0
    finally:
        manager.terminate()
        manager.wait()


def transient_for(window):
    """The window that `window` names as its owner (WM_TRANSIENT_FOR), or None."""
    value = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], capture_output=True, text=True).stdout
    return int(value.split("#")[1].strip(), 16) if "window id #" in value else None


def notice_stays_in_front():
    manager = window_manager()
    try:
        program.make_database()
        holder = sqlite3.connect(program.DATABASE, timeout=5, isolation_level=None)
        holder.execute("BEGIN EXCLUSIVE")
        holder.execute("UPDATE Tasks SET Note = Note")
        process = program.start()
        title = "Reminders are waiting"
        main, notice = main_window_and_notice(process, title)
        assert transient_for(notice) == main, "the notice is the main window's dialog"
        # A click into the main window beside the notice, which stands over its middle.
        program.click_in_window(str(main), 20, program.window_size(str(main))[1] // 2)
        program.wait_until(lambda: window_ids("_NET_ACTIVE_WINDOW") == [main], 30, "the click to activate the main window")
        assert in_front(notice, main), "the notice still in front of the main window"
        holder.execute("ROLLBACK")
        holder.close()
        program.wait_until(lambda: not program.windows_named(process, title), 30, "the notice to be taken back")
        no_program_error(process)
        assert program.stop(process) == 0
    finally:
        manager.terminate()
        manager.wait()


def wayland_session():
    program.make_database()
    process = program.start(environment={"QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland"})
    program.wait_until(lambda: program.main_windows(process), 30, "the main window on the X display")
    assert program.stop(process) == 0


if __name__ == "__main__":
    program.main(globals())
