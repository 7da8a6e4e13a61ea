#pragma once
// The program's state folder: what the program keeps for itself between runs and that must not
// depend on the documents folder (a roaming or network home may be read-only or full there).

#include <QString>

namespace core {

/// $XDG_STATE_HOME/quillaby; ~/.local/state/quillaby where that variable is not set or is no
/// absolute path (the desktop's rule for it). Nothing is made.
QString stateFolder();

/// Makes `folder` (the state folder, or one like it) when it is missing and answers whether
/// files the program keeps for itself may go there: only into a folder of the user's own, itself
/// no link, which is made private (0700) where it is open to others. Another user's folder, a
/// link or a file in its place is left as it is (false).
bool makeOwnPrivateFolder(const QString& folder);

}  // namespace core
