#!/usr/bin/env python3
"""What a screen reader finds shown in a program's window on the desktop's accessibility bus
(AT-SPI):

  accessible_texts.py <process id> <window name>

prints one line for each part on the screen of each window of that name: its role and its name,
separated by a TAB, and for a list a third field, "rows" and the number of its rows. The parts of
a list are not listed. It runs with the Debian interpreter that python3-gi serves, and finds the
accessibility bus through the session bus of its environment.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def shown(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def lines(part):
    if part is None or not shown(part):
        return
    line = "%s\t%s" % (part.get_role_name(), part.get_name())
    if part.get_role() in (Atspi.Role.TREE, Atspi.Role.TABLE, Atspi.Role.TREE_TABLE):
        # A list's parts are its columns' headers and then its rows' cells.
        roles = [child.get_role() for child in children(part) if child is not None]
        columns = roles.count(Atspi.Role.TABLE_COLUMN_HEADER)
        yield "%s\trows %d" % (line, roles.count(Atspi.Role.TABLE_CELL) // max(columns, 1))
        return
    yield line
    for child in children(part):
        yield from lines(child)


def main():
    pid, window_name = int(sys.argv[1]), sys.argv[2]
    for application in children(Atspi.get_desktop(0)):
        if application is None or application.get_process_id() != pid:
            continue
        for window in children(application):
            if window is not None and window.get_name() == window_name:
                for line in lines(window):
                    print(line)


if __name__ == "__main__":
    main()
