#include "storage/DatabaseBinding.h"

#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"

#include <QList>
#include <QPair>

namespace storage {

namespace {

/// The moves of database files the program made during this run, in their order: old path,
/// new path.
QList<QPair<QString, QString>>& movedFiles() {
    static QList<QPair<QString, QString>> moves;
    return moves;
}

}  // namespace

DatabaseBinding::DatabaseBinding() {
    const ConnectedDatabase connected = connectedDatabase();
    identity_ = connected.identity;
    path_ = connected.path;
    connection_ = connected.connection;
    movesSeen_ = movedFiles().size();
}

bool DatabaseBinding::holdsDatabaseInUse() const {
    if (!gDatabaseOpen || gNotConnected) return false;
    const ConnectedDatabase connected = connectedDatabase();
    if (connected.connection == connection_) return true;
    if (connected.path.isEmpty() || connected.path != path()) return false;
    if (connected.identity == identity_) return true;
    // A file the program moved to another file system is a copy there, which took an identity
    // of its own at its connection: it is still the window's database.
    return path() != path_ && !identity_.isEmpty() && connected.formerIdentity == identity_;
}

QString DatabaseBinding::path() const {
    // Only the moves made since the window opened concern the file it saw.
    QString current = path_;
    const QList<QPair<QString, QString>>& moves = movedFiles();
    for (qsizetype index = movesSeen_; index < moves.size(); ++index)
        if (moves[index].first == current) current = moves[index].second;
    return current;
}

void NoteDatabaseMoved(const QString& source, const QString& target) { movedFiles().append({source, target}); }

}  // namespace storage
