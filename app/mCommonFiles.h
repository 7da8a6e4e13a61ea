#pragma once
// Opening files and folders for a task's action and for the error report: open or run a
// path, or show it selected in the file manager. Both return the empty text on success and a
// message text on any failure; neither shows anything itself.

#include <QString>

class QObject;

namespace mCommon {

/// Opens `pPath` with its associated program, or runs it when it is an executable program.
/// `frm` is the calling window.
QString ExecuteFile(QObject* frm, const QString& pPath);
/// Shows `pPath` selected in the file manager (a folder inside its parent). `pIsFile` chooses
/// the not-found text of the path check.
QString OpenInExplorerList(QObject* frm, const QString& pPath, bool pIsFile);
/// The text of a launch failure code (2 not found, 3 path not found, 5 access denied, ...,
/// 31 no associated program); the empty text for a code without one.
QString ShellErrorMessage(qint32 lngReturn);

}  // namespace mCommon
