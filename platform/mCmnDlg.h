#pragma once
// The folder browser.

#include <QString>

class QWidget;

namespace mCmnDlg {

inline constexpr qint32 BIF_RETURNONLYFSDIRS = 1;

/// Shows the folder chooser owned by `hwndOwner`, titled `sTitle`, with `initFolder` selected
/// when it is not empty, and returns the chosen folder's full path; the empty text when the
/// user cancels. `vRoot` (17, the computer's drives) and `Flags` (1, file-system folders only)
/// are what every caller passes; the desktop's chooser shows the whole file system and only
/// file-system folders in any case.
QString BrowseForFolder(QWidget* hwndOwner, const QString& sTitle, const QString& initFolder,
                        qint32 vRoot, qint32 Flags);

/// The part of `s` before its first NUL character; `s` itself when that part is empty. A text
/// without NUL raises error 5.
QString StrZToStr(const QString& s);

}  // namespace mCmnDlg
