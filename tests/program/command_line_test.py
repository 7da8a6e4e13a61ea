#!/usr/bin/env python3
"""The command line of the real program, each case with a home of its own (tests/isolate.sh):

  information    --help, -h and --version print their text and end with exit code 0 without a
                 display: no window, no lock, nothing stored (the help in the chosen language)
  relative_path  a relative database path is made whole against the working folder and kept
                 for later starts; a path that cannot be connected is not kept

Every wait polls with a time-out; nothing sleeps for a fixed time.
"""

import configparser
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_test as program  # noqa: E402  the shared waits and the first run

SETTINGS = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quillaby", "Quillaby.conf")
GERMAN = 1  # the language ID of German in the language file


def stored_database_path():
    settings = configparser.ConfigParser(interpolation=None)
    settings.optionxform = str
    settings.read(SETTINGS)
    return settings.get("DatabaseLocation", "Path", fallback=None)


def run_without_display(arguments):
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([program.PROGRAM] + arguments, env=env, capture_output=True, text=True,
                          timeout=30 * program.LOADED)


def nothing_made():
    return not any(os.path.exists(path) for path in (program.LOCK, program.DATA_FOLDER, SETTINGS))


def information():
    for arguments, expected in ((["--help"], "Usage: quillaby [DATABASE]"), (["-h"], "--version"),
                                (["--version"], "Quillaby "), (["tasks.qlby", "--version"], "Quillaby ")):
        answer = run_without_display(arguments)
        assert answer.returncode == 0, (arguments, answer.returncode, answer.stderr)
        assert expected in answer.stdout, (arguments, answer.stdout)
        assert nothing_made(), arguments
    # The help speaks the language the user chose; the settings stay as they were.
    os.makedirs(os.path.dirname(SETTINGS), exist_ok=True)
    with open(SETTINGS, "w") as settings:
        settings.write("[Preferences]\nLanguage=%d\n" % GERMAN)
    before = open(SETTINGS).read()
    answer = run_without_display(["--help"])
    assert answer.returncode == 0 and "Aufruf: quillaby [DATENBANK]" in answer.stdout, answer.stdout
    assert open(SETTINGS).read() == before
    assert not os.path.exists(program.LOCK) and not os.path.exists(program.DATA_FOLDER)


def start_in(folder, argument):
    """Starts the program in the working folder `folder` with one argument; returns once its
    start has decided about the database (the main window exists)."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    log = open(os.path.join(program.SCRATCH, "program-%d.log" % len(program.started)), "w")
    process = subprocess.Popen([program.PROGRAM, argument], cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT)
    program.started.append((process, log.name))
    program.wait_until(lambda: program.has_window("Quillaby"), 30, "the main window")
    return process


def relative_path():
    program.make_database()
    work = os.path.join(program.SCRATCH, "work")
    os.makedirs(work)
    shutil.copy(program.DATABASE, os.path.join(work, "tasks.qlby"))
    process = start_in(work, "tasks.qlby")
    assert program.stop(process) == 0
    assert stored_database_path() == os.path.join(work, "tasks.qlby"), stored_database_path()
    process = start_in(work, "missing.qlby")
    assert program.stop(process) == 0
    assert stored_database_path() == os.path.join(work, "tasks.qlby"), "a path that cannot be connected is not kept"


if __name__ == "__main__":
    program.main(globals())
