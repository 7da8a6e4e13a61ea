#pragma once
// The room the owed facts' store (storage/OwedFactsStore.h) keeps for a full disk. The facts
// matter most when the task database cannot be written, and a full disk is one such time: the
// state folder is then often on the same full volume. A write of the store needs two kinds of
// room, and the store keeps both in its own files while there is room to spare:
// - pages for the new rows: free pages kept inside the file (a row written takes one of those
//   before the file grows);
// - a rollback journal for the pages a write changes: the journal stays allocated between writes
//   (journal_mode PERSIST: its header is cleared instead of the file removed), grown once to
//   hold as many pages as the free pages.
// kReservePages pages (512 KiB at the store's 4 KiB pages) hold the facts of about a day of a
// minutely task; the user is told that facts are not kept only once a write fails, that is once
// the reserve itself is spent. On a file system that writes every change to a new place (btrfs,
// ZFS) pages written over need new room too, and the reserve helps only as far as that goes.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"

#include <QString>

namespace storage::owedstore {

/// The free pages kept in the file, and the pages the journal is grown to hold.
inline constexpr qint64 kReservePages = 128;

/// The table whose row makes the reserve (it holds nothing between writes).
extern const QString kCreateReserveTable;

/// Keeps the journal of `database` (the connection to the store) once it exists.
void keepJournalAllocated(const dao::Database& database);

/// Brings the reserve of the store at `path` back to kReservePages where it fell below half of
/// that (a file just made, rows written into the free pages, a journal removed by another
/// program). Where there is no room for it, the store goes on with what it has. Never raises.
void keepReserve(const dao::Workspace& workspace, const dao::Database& database, const QString& path);

}  // namespace storage::owedstore
