#pragma once
// A workspace: a session that opens and creates databases and owns their transactions.
//
// BeginTrans starts a transaction on every database open in the workspace; it nests: an inner
// BeginTrans sets a savepoint, and its CommitTrans or Rollback ends only that level. A
// transaction covers row changes through recordsets, Execute statements and table and field
// appends; Rollback undoes them all. CommitTrans or Rollback with none open raises 3034.
// When SQLite has ended a transaction by itself after a failure (disk full, I/O error), no
// level of it commits: CommitTrans raises, and the caller rolls back as after any error.
// Recordsets keep the rows they hold: after a Rollback, open them again to see the file.
// Closing the workspace rolls back what is open and closes its databases.
//
// Workspace is a handle: copies refer to the same workspace; default-constructed is Nothing.

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/Database.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
struct WorkspaceState;
}

class Workspace {
public:
    Workspace() = default;
    explicit Workspace(std::shared_ptr<detail::WorkspaceState> state);

    bool isNothing() const { return !state_; }
    QString Name() const;
    QString UserName() const;

    /// Creates a new database file (0600) and returns it open read-write. 3204 when the file
    /// exists, 3044 when its folder does not. `locale` and `options` are accepted (a password
    /// in the locale string carries nothing: files are private by their permissions).
    Database CreateDatabase(const QString& path, const QString& locale = dbLangGeneral,
                            int options = dbVersion40);
    /// Opens a database file. Read-only opens never write the file. A read-write open fails
    /// when the file or its folder cannot be written (3051), so the caller can fall back to a
    /// read-only open. Exclusive holds the file's lock for the whole connection (other
    /// connections get 3356 when they open it). 3024 for a missing file, 3343 for a file that
    /// is no database (an empty file included). The connect string (";pwd=...") is accepted
    /// and ignored.
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                          const QString& connect = {});

    /// How OpenOwnFile takes its file. OpenBeingMade opens it read-write as Open does, but takes
    /// an empty file for the empty database another program is making there (not 3343).
    enum class OwnFile { Create, Open, OpenBeingMade, OpenReadOnly };
    /// A file the program keeps for itself in a private folder: made as CreateDatabase makes a
    /// file, or opened as OpenDatabase opens one, but never through a symbolic link: a link at
    /// `path` fails (3204 when making, 3051 when opening) and is left as it is.
    Database OpenOwnFile(const QString& path, OwnFile how);

    void BeginTrans();
    void CommitTrans(int options = 0);
    void Rollback();
    /// Open transaction levels (0 when none).
    int TransactionDepth() const;

    void Close();

    const std::shared_ptr<detail::WorkspaceState>& state() const { return state_; }

private:
    std::shared_ptr<detail::WorkspaceState> state_;
};

}  // namespace dao
