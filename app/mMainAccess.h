#pragma once
// The login check of the start procedure and of a database switch.

/// A password was accepted by the last showing of the login window. Reset to False before
/// every showing; the login window sets it True only for an accepted password.
extern bool gLoginAccepted;

namespace mMain {

/// Does the access mode in question need the login window? pModeFromMenu False asks about the
/// start-up access mode of the AccessMode row (DefaultIsFull; Null reads as False), True about
/// the mode pFullMode names. When that mode has no password (its field is Null) it sets
/// gAccessReadOnly to that mode and answers False; any other stored value, a malformed one
/// too, answers True and leaves gAccessReadOnly alone, so the login window decides (and
/// refuses a mode whose value is no verifier). Errors (no row, an unreadable row) pass on.
bool NeedPassword(bool pModeFromMenu, bool pFullMode);

/// Whether the login of the connected database shows the login window (its start-up access
/// mode has a password), asked without changing anything.
bool LoginNeedsPassword();

}  // namespace mMain
