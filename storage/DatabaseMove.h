#pragma once
// Moving the task database file to another folder. The caller closes the connection first:
// the file is moved whole, and nothing of it may stay in a journal beside the old name.

#include <QString>

namespace storage {

/// Moves the closed database file `source` to `target`, which must not exist (error 58 when a
/// file, folder or link is there, also one that appears meanwhile; a link there is never
/// followed). Within one file system this is one atomic rename; across file systems a copy
/// into a file created exclusively for it, synced with its folder, after which `source` is
/// removed. A journal beside `source` (a transaction that only the file at its old name can
/// roll back) refuses the move with error 75. Any failure leaves `source` as it was and
/// nothing at `target` that the move made; errors carry the language's numbers (58, 61, 70,
/// 75 ...).
void MoveDatabaseFile(const QString& source, const QString& target);

/// The move across file systems alone (the copy, its sync, then the removal of `source`), as
/// MoveDatabaseFile does it when the rename answers that the two names lie on different file
/// systems.
void MoveDatabaseFileByCopy(const QString& source, const QString& target);

}  // namespace storage
