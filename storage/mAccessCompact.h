#pragma once
// Compacting the closed task database file in place.

#include <QString>

namespace mAccess {

/// The temporary file of a compaction: "_Temp" put five characters before the path's end
/// (reminders.qlby gives reminders_Temp.qlby). Error 5 for a path under five characters.
QString CompactionTempName(const QString& path);

/// Compacts the file into its temporary file and then lets the compacted file take the
/// database file's place in one atomic step: the database file stays complete and untouched
/// until the replacement is complete. No connection may hold the file. Failures of the three classes
/// end in a message and the result False, except a file that another program holds, whose
/// error goes on (a wait, not a failure); the two flags are accepted and unused (no caller
/// asks for a copy before compacting).
bool CompactDB(const QString& CompactingDBPathAndName, bool BackupBeforeCompactDB, bool EraseOld);

}  // namespace mAccess
