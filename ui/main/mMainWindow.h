#pragma once
// The start-up module's procedures that act on windows: showing and hiding the main window,
// balloon tips on its tray icon, the collection of loaded windows, and the shutdown.

#include "storage/NoticeKey.h"

#include <QString>

class QWidget;

namespace mMain {

/// Shows the main window (loading it on first use) in its last state other than minimized,
/// sets gMainFormVisible and gives it the focus.
void MainFormShow();
/// Hides the main window (loading it on first use) and clears gMainFormVisible; it stays
/// loaded with its timers and icon. Where the desktop has no notification area the window is
/// minimized instead, so that it can always be reached.
void MainFormHide();
/// The main window at start: shown at a first start, and at every start where the desktop has
/// no notification area (a minimized window could pass unseen there); otherwise kept in the
/// notification area as MainFormHide does.
void MainFormAtStart(bool firstRun);
/// A balloon tip on the tray icon (icon 1 information, 2 warning, 3 error). Without a
/// notification area it goes to the desktop's notification service; where no service takes
/// it either, a warning or an error is listed in the notice window (ui/main/NoticeWindow.h)
/// and an information shows in the status bar.
void DisplayBalloon(const QString& sTitle, const QString& sMessage, qint32 nIconIndex);
/// The same for a notice of the state `key` (storage/NoticeKey.h): in the notice window it takes
/// the place of the key's notice before it, and TakeBackNotice takes it back.
void DisplayBalloon(const QString& sTitle, const QString& sMessage, qint32 nIconIndex, const storage::NoticeKey& key);
/// The state `key` told of is over: its notice leaves the notice window. (A balloon goes by
/// itself, and a desktop message is the notification service's.)
void TakeBackNotice(const storage::NoticeKey& key);
/// True when a loaded window is named `sFormName` (its design name, exact and case-sensitive).
bool isLoad(const QString& sFormName);
/// The loaded windows of the program (top-level widgets with a design name), oldest first.
QList<QWidget*> loadedWindows();
/// The desktop shows a notification area, where the program's icon lives.
bool NotificationAreaAvailable();

/// The program's one way to end: stops the timers, closes (and, when that is allowed,
/// compacts) the task database, stops the mail service, unloads every other window and ends
/// the process with exit code 0. Every step runs, whatever failed before it (each failure is
/// reported). No compaction when no database is connected, the program is read-only, or the
/// login was refused.
void Closing();
/// Closing has run: the process ends as soon as control returns to the event loop (or the
/// start procedure returns).
bool ClosingDone();
/// The login was refused or cancelled: the shutdown must not compact the file.
void SetLoginRefused(bool refused);

}  // namespace mMain
