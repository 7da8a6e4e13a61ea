#!/usr/bin/env python3
"""Where the parts of a program's windows are on the screen, as a screen reader finds them on
the desktop's accessibility bus (AT-SPI):

  accessible_parts.py <process id> <window name> <part name>

prints "x y width height" (screen pixels) of the part of that name, one line for each window of
that name that has one. It runs with the Debian interpreter that python3-gi serves, and finds
the accessibility bus through the session bus of its environment.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def parts(pid, window_name, part_name):
    for application in children(Atspi.get_desktop(0)):
        if application is None or application.get_process_id() != pid:
            continue
        for window in children(application):
            if window is None or window.get_name() != window_name:
                continue
            for part in children(window):
                if part is not None and part.get_name() == part_name:
                    yield part.get_extents(Atspi.CoordType.SCREEN)


def main():
    pid, window_name, part_name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    for extents in parts(pid, window_name, part_name):
        print(extents.x, extents.y, extents.width, extents.height)


if __name__ == "__main__":
    main()
