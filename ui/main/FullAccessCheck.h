#pragma once
// The check every database command (create, open, move, clear) and the access options make in
// their handlers: in the read-only access mode the login for full access is asked for, and
// only when the user does not get full access is the command refused with a message, whatever
// state its button shows. A user who knows the full-access password is never locked out of it.

class QWidget;

namespace mainwindow {

/// True (and the message shown over owner) when the access mode in force is read-only and the
/// login did not give full access. With full access gained, the main window takes it into use
/// (its commands, lists and tick) before the command goes on.
bool refusedWithoutFullAccess(QWidget* owner);

}  // namespace mainwindow
