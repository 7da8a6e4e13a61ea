#pragma once
// The program's private state folder: what the program keeps for itself between runs, apart
// from the user's data ($XDG_STATE_HOME/quillaby, by default ~/.local/state/quillaby).

#include <QString>

namespace core {

/// The state folder's path; nothing is made.
QString stateFolder();

/// Makes the state folder when it is missing, private to the user (0700); false when it
/// cannot be made.
bool makeStateFolder();

}  // namespace core
