#pragma once
// The copy in memory the program works on while its task database file cannot be written (a
// read-only file, folder or file system, a full disk; storage/DatabaseAvailability.h). The
// copy is made from the file as it stands and becomes the program's database (gDatabase):
// the minute's check records into it, so reminders still come at their minutes and their
// popups show, and it notes every change. Once the file can be written, the noted changes are
// written to the file in one transaction, with their row IDs, so the lists and popups stay as
// they are; a change whose row another program changed meanwhile is left out, never written
// over. What the program records only on the copy and has not written back when it ends is
// left to the next start's catch-up.
//
// While the copy is in use gDatabaseReadOnly stays true: nothing the user changes goes into
// it, and neither compaction, backups nor the secret store's clean-up touch the file.

#include <QString>

namespace storage {

/// True while gDatabase is a copy in memory of the file at gDatabasePath.
bool WorkingOnCopy();

/// Makes a copy in memory of the connected file and the program's database; the file's own
/// connection is closed. Raises when the file cannot be read (the caller's rule decides what
/// that means); nothing changes then.
void StartWorkingOnCopy();

enum class WriteBack {
    NotYet,               ///< the file still cannot be written, or is busy: nothing changed
    Done,                 ///< the file is the program's database again, with the copy's changes
    DoneWithChangesLeftOut,  ///< the same, but another program had changed some of their rows
};

/// Writes the copy's changes to the file when it can be written now, and makes the file the
/// program's database again (with the steps of a writable connection: its layout brought up to
/// date, its identity claimed, its passwords moved). NotYet leaves everything as it was.
WriteBack WriteBackCopy();

/// Forgets the copy without writing it back (the connection is let go: another database, the
/// end of the program).
void DropWorkingCopy();

}  // namespace storage
