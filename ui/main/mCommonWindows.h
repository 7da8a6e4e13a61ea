#pragma once
// The common module's procedures that act on windows: the not-connected and read-only
// restrictions, emptying the main window before another database is taken into use, and the
// program's window font.

class QWidget;

namespace mCommon {

/// Sets gNotConnected and switches every command of the main window that needs a database
/// off (mode true) or on. Menus built later take the same state (every command ID is known to
/// the command bars from the start).
void NotConnected(bool mode);
/// Applies the read-only restrictions to a window, recognised by its design name: the main
/// window's commands 1002-1006 follow gReadOnly; the editor's bnSave, the access options' bnOK,
/// the reminder window's bnOK and bnRemindLater and the options window's bnClearDatabase are
/// disabled while read-only. Nothing while no database is connected.
void RORestrictions(QWidget* frm);
/// Closes the task editors (asking about unsaved edits), empties the four lists, closes the
/// reminders' popups and windows and closes the database and its workspace. `quietly` (the
/// scheduler tick lets go of a replaced file): nothing is asked, and the editors with unsaved
/// edits stay open.
void Disconnect(bool quietly = false);
/// Gives every control of the window the main window's font, except the editor's calendar and
/// date pickers. Errors are ignored.
void SetFormFont(QWidget* frm);

/// The owner of a chooser that `fallback` opens for another window (the editor, the options
/// window): the active window, so that the desktop returns to it when the chooser closes.
QWidget* ChooserOwner(QWidget* fallback);
/// Gives every control the window's own font (windows that show before the main window).
void SetControlsFont(QWidget* frm);

}  // namespace mCommon
