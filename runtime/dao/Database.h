#pragma once
// An open database file. SQL is SQLite's dialect; every value travels as a bound parameter:
// a statement holds `?` placeholders and the values come in `params`, in order. Only one
// statement per call.
//
// Database is a handle: copies refer to the same connection; default-constructed is Nothing.

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/FileId.h"
#include "runtime/dao/Params.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/RowChangeMark.h"
#include "runtime/dao/TableDef.h"
#include "runtime/dao/TableDefs.h"
#include "runtime/vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

namespace detail {
class Connection;
}

class Database {
public:
    Database() = default;
    explicit Database(std::shared_ptr<detail::Connection> connection);

    bool isNothing() const { return !connection_; }
    /// The file's path as it was opened.
    QString Name() const;
    /// The connect string given when opening (a password in it is accepted and ignored).
    QString Connect() const;
    /// False when opened read-only.
    bool Updatable() const;
    /// The device and inode of the file this connection has open; nothing when that file is
    /// no longer at the path it was opened by (renamed, removed, or another renamed over it).
    std::optional<files::FileId> OpenFileId() const;
    /// Seconds a statement may run before it is stopped with 3234 (0: no bound); 60 when
    /// opened.
    qint32 QueryTimeout() const;
    void SetQueryTimeout(qint32 seconds) const;

    /// Keeps the engine's sorts (an index made over a whole table) and temporary tables in
    /// memory, or, with false, lets them go to files of the temporary folder once they outgrow
    /// the page cache, as when opened. Only outside a transaction.
    void SetTempStoreInMemory(bool inMemory) const;

    /// How long a statement waits for another connection's lock before it fails with 3218;
    /// two seconds when opened.
    void SetBusyWait(qint32 milliseconds) const;
    qint32 BusyWait() const;

    /// Opens a recordset (dynaset by default, as the engine does for a query text).
    Recordset OpenRecordset(const QString& sql, RecordsetTypeEnum type = dbOpenDynaset) const;
    Recordset OpenRecordset(const QString& sql, const Params& params,
                            RecordsetTypeEnum type = dbOpenDynaset) const;
    Recordset OpenRecordset(const QString& sql, RecordsetTypeEnum type, const Params& params) const;

    /// Runs one statement that returns no rows; returns the number of rows it changed (also
    /// kept in RecordsAffected). A DELETE that matches nothing is no error. 3027 on a
    /// read-only database. A statement either changes every row it names or none.
    qint64 Execute(const QString& sql, const Params& params = {}) const;
    qint64 RecordsAffected() const;
    /// The ID (rowid) of the row the last INSERT statement of this connection added.
    qint64 LastInsertedID() const;

    /// A count that grows whenever a statement of this connection writes `table` (letter case
    /// ignored), and for every table after a rollback or a change of the schema: what was read
    /// from the table is still current while the count is the one it was read at.
    quint64 TableChanges(QStringView table) const;
    /// Where the rows of `table` that this connection's statements change stand now: from the
    /// first mark on, the connection notes every row they insert, update or delete in it.
    RowChangeMark RowChangesMark(QStringView table) const;
    /// The IDs (rowids) of the rows of the mark's table that this connection's statements have
    /// inserted, updated or deleted since the mark was taken, ascending, each once. Nothing when
    /// that is no longer known (many rows changed, a rollback or a change of the schema came
    /// between, or the mark is of another connection): what was read must be read whole again.
    /// Other connections' commits are not among them: DataVersion tells of those.
    std::optional<std::vector<qint64>> RowsChangedSince(const RowChangeMark& mark) const;
    /// Changes whenever another connection (another program, or another handle in this one) has
    /// committed a change to the file; this connection's own writes leave it as it is.
    qint64 DataVersion() const;
    /// Gives back what the connection keeps for reuse, as far as it can: its unused page cache
    /// and the statements it keeps prepared, which their next use prepares again. Writes
    /// nothing, so a read-only connection may do it too.
    void ReleaseMemory() const;
    /// Stops the statement running on this connection (it fails with 3234); the one call that
    /// another thread may make while the thread that uses the connection runs a statement.
    void Interrupt() const;

    /// A new, empty table definition (append fields, then TableDefs().Append it).
    TableDef CreateTableDef(const QString& name = {}) const;
    dao::TableDefs TableDefs() const;

    /// Copies the whole database into a new file at `path` through SQLite's online backup
    /// (consistent even while this connection is in use). The copy is written to a temporary
    /// file beside `path` and renamed onto it only when complete; an existing `path` is
    /// replaced only then. The file is created 0600. Raises 3219 while a transaction is open
    /// (the copy holds committed rows only; DBEngine::CopyDatabase copies from the file).
    void BackupTo(const QString& path) const;
    /// Copies the file this connection has open, byte for byte, into a new 0600 file at `path`
    /// (58 when anything stands there), synced; removed again when the copy fails. The file is
    /// read through this connection's own descriptor, so every lock of the process on it holds
    /// throughout. Raises 3219 unless a transaction that has written nothing holds the file's
    /// write lock (it keeps other writers out meanwhile).
    void CopyFileTo(const QString& path) const;

    /// Closes the connection: rolls back an open transaction, finalizes every statement.
    /// Recordsets of this database raise 3420 afterwards. Closing twice is harmless.
    void Close();
    bool isOpen() const;

    const std::shared_ptr<detail::Connection>& connection() const { return connection_; }

private:
    std::shared_ptr<detail::Connection> connection_;
};

}  // namespace dao
