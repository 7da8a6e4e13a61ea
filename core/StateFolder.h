#pragma once
// The program's state folder: what the program keeps for itself between runs and that must not
// depend on the documents folder (a roaming or network home may be read-only or full there).

#include <QString>

namespace core {

/// $XDG_STATE_HOME/quillaby; ~/.local/state/quillaby where that variable is not set or is no
/// absolute path (the desktop's rule for it). Nothing is made.
QString stateFolder();

/// Makes the state folder when it is missing, private to the user (0700); false when it
/// cannot be made.
bool makeStateFolder();

}  // namespace core
