#pragma once
// The completeness test of a newly connected task database.

namespace mAccess {

/// Opens each of the six tables once: True (and gDatabaseDamaged cleared) when all open;
/// False (gDatabaseDamaged set) when the file's format is not recognised. Any other failure,
/// a missing table among them, goes on to the caller.
bool DatabaseIsOk();

}  // namespace mAccess
