#pragma once
// The task database a window's rows come from. A window that holds a row ID (the task editor,
// the reminder window) takes a binding when it opens and asks it before every write: the row
// IDs mean nothing in another database, where the same ID names someone else's task.
//
// The window's database is still the one in use while the connection is the same, or, after a
// reconnection (the file was moved, or cleared and compacted), while the connected file has the
// same identity at the same path, a path the program moved the file to counting as the same
// (also when the move copied it to another file system, where it took an identity of its own).
// Another file (a database opened or created in its place, also at the same path, or a copy
// of the file) is another database.

#include <QString>

namespace storage {

class DatabaseBinding {
public:
    /// Binds to the database connected now.
    DatabaseBinding();

    /// True while the database in use is the one bound to; false also while none is connected.
    bool holdsDatabaseInUse() const;
    /// The path of the bound database (where the program moved it, if it did).
    QString path() const;

private:
    QString identity_;
    QString path_;
    quint64 connection_ = 0;
    /// How many moves of database files had been made when the binding was taken.
    qsizetype movesSeen_ = 0;
};

/// Records that the program moved the task database file from `source` to `target`: windows
/// bound to it stay bound to it at its new place.
void NoteDatabaseMoved(const QString& source, const QString& target);

}  // namespace storage
