#pragma once
// The task database the program last connected at its path, kept for the next start. A path
// that held that database (its identity known) and finds it missing or unreadable at a start is
// waited for: a home share mounted a few seconds after log-in, or a disk that is still being
// checked, must not make the user choose another database, nor get an empty one in its place.
// A path that never held a database is asked about as before.

#include "storage/DatabaseAvailability.h"

#include <QString>
#include <optional>

namespace mMain {

/// Keeps the database connected now (gDatabase at gDatabasePath) as the one its path holds.
void KeepKnownDatabase();

/// True when gDatabasePath held the kept database and no file or folder is there now.
bool KnownDatabaseMissing();

/// Why the database at gDatabasePath, which could not be connected, is waited for rather than
/// asked about: Missing (not there) or Damaged (there, but it does not read as a database);
/// nothing when the path did not hold the kept database.
std::optional<storage::Availability> KnownDatabaseWait();

}  // namespace mMain
