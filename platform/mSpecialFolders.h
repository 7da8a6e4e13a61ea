#pragma once
// The user's special folders, by the numbers the program uses for them.

#include <QString>

class QWidget;

namespace mSpecialFolders {

/// The user's documents folder.
inline constexpr int CSIDL_PERSONAL = 5;
/// The computer's drives (the folder browser's root); it has no path of its own.
inline constexpr int CSIDL_DRIVES = 17;

/// The path of special folder `csidl`, or the empty text when there is none. `hwnd` is unused:
/// the folders are found without asking the user.
QString GetSpecialFolder(QWidget* hwnd, int csidl);

}  // namespace mSpecialFolders
