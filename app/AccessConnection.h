#pragma once
// The connection of the task database follows the access mode: read-only access keeps the
// database open read-only, so that storage itself refuses every write, not only the windows'
// disabled commands.

namespace dbaccess {

/// Opens the connected database (gDatabasePath, in gWorkspace) again read-only or read-write,
/// unless it is open that way already. A file that opens only read-only (gDatabaseReadOnly)
/// stays read-only; when a read-write open fails now, the file is opened read-only and
/// gDatabaseReadOnly is set. Raises 3420 when no database is open, and passes on a failure of
/// the read-only open (the database is then closed and gDatabaseOpen False).
void ConnectForAccess(bool readOnly);

/// Opens a file that opened only read-only (gDatabaseReadOnly) read-write again, once it can be
/// written; gDatabaseReadOnly is cleared then, once a file of an older layout has been brought
/// up to the current one (the upgrade of a start). A file that still cannot be written keeps a
/// read-only connection; a failure of the upgrade is raised with the connection read-only.
/// Nothing is reopened while the access mode is read-only. True when the connection is
/// writable now; raises 3420 when no database is open.
bool ConnectWritableAgain();

}  // namespace dbaccess
