#pragma once
// The desktop platform the program asks Qt for. Popups and window placements need X11: where an
// X display is there (DISPLAY; XWayland on a Wayland desktop) the program runs through it, also
// when the session names Wayland (QT_QPA_PLATFORM=wayland, which some desktops export): a native
// Wayland window cannot place itself, and the compositor scatters the popups. A platform the
// command line names (-platform) wins, and so does any other one the session names (offscreen,
// a VNC server).

#include <QByteArray>
#include <QStringList>

namespace program {

/// The platform to ask for, given the session's QT_QPA_PLATFORM (empty where it is not set;
/// Qt also takes a list of fallbacks, "wayland;xcb"), whether an X display is there, and the
/// program's command line (its name left out); empty to leave the choice to Qt.
QByteArray PlatformToChoose(const QByteArray& sessionPlatform, bool hasDisplay, const QStringList& arguments);

}  // namespace program
