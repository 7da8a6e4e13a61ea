#pragma once
// The check every database command (create, open, move, clear) makes in its handler: in the
// read-only access mode the command is refused with a message, whatever state its button shows.

class QWidget;

namespace mainwindow {

/// True (and the message shown over owner) when the access mode in force is read-only.
bool refusedWithoutFullAccess(QWidget* owner);

}  // namespace mainwindow
