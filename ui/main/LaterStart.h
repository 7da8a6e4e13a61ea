#pragma once
// What a later start hands to the running copy: the main window comes to the front, and a task
// database the later start names, other than the one in use, is opened once the user agrees,
// as the open command opens one (open editors are closed first).

#include <QStringList>

namespace mainwindow {

/// The whole path of the database the later start's `arguments` name, when the running copy
/// should offer to open it: empty without one, and for the database in use.
QString DatabaseToOffer(const QStringList& arguments);

/// Shows the main window, then asks about the database the arguments name, if any.
void TakeLaterStart(const QStringList& arguments);

}  // namespace mainwindow
