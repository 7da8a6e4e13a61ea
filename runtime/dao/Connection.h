#pragma once
// One open SQLite connection: the file, its statements, its transaction levels, its table
// schemas and the counter values handed out by AddNew. Database handles, recordsets and table
// definitions share it; Close makes every one of them raise 3420.

#include "runtime/dao/FileId.h"
#include "runtime/dao/Params.h"
#include "runtime/dao/RecordsetLayout.h"
#include "runtime/dao/RowChanges.h"
#include "runtime/dao/StatementCache.h"
#include "runtime/dao/StatementTimer.h"
#include "runtime/dao/TableWrites.h"
#include "runtime/dao/TableSchema.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;

namespace dao::detail {

struct OpenOptions {
    bool create = false;     // a new file: fails when it exists
    bool emptyFile = false;  // an existing file that may be empty: made to receive a copy, or being made
    bool readOnly = false;   // never writes the file
    bool exclusive = false;  // holds the file's lock for the whole connection
    bool noFollow = false;   // a symbolic link at the path fails the open
    QString connect;         // kept to be reported back; a password in it carries nothing
};

class Connection {
public:
    static std::shared_ptr<Connection> open(const QString& path, const OpenOptions& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return path_; }
    const QString& connect() const { return options_.connect; }
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return options_.readOnly; }
    /// The device and inode of the file open; nothing when the path no longer leads to it.
    std::optional<files::FileId> openFileId() const;
    /// 3420 when closed.
    void ensureOpen() const;
    /// 3420 when closed, 3027 when read-only.
    void ensureWritable() const;
    sqlite3* handle() const { return db_; }

    /// A prepared statement for one SQL statement (cached per text).
    Statement prepare(const QString& sql);
    /// Runs a statement that returns no rows; the number of rows changed.
    qint64 execute(const QString& sql, const Params& params);
    qint64 recordsAffected() const { return recordsAffected_; }

    /// Transaction levels of the workspace: level 1 is the transaction, deeper ones savepoints.
    void beginLevel(int level);
    void commitLevel(int level);
    void rollbackLevel(int level);
    bool inTransaction() const;
    /// Raises when SQLite has ended a transaction whose levels are still open here.
    void ensureTransactionIntact() const;

    /// The table's schema (cached until a schema change); nullptr when there is no such table.
    std::shared_ptr<const TableSchema> tableSchema(QStringView table);
    QStringList tableNames();
    /// Forgets cached schemas, statements and recordset layouts after a change of the schema.
    void schemaChanged();
    /// Gives back what the connection keeps for reuse while the program waits: the statements
    /// not in use (the next use prepares them again) and the unused page cache.
    void releaseMemory();

    /// The layout kept for recordsets over `sql` (with or without the rowid column asked for);
    /// nullptr when none is kept.
    std::shared_ptr<const RecordsetLayout> recordsetLayout(const QString& sql, bool wantsRowid) const;
    void keepRecordsetLayout(const QString& sql, bool wantsRowid, std::shared_ptr<const RecordsetLayout> layout);
    void forgetRecordsetLayout(const QString& sql, bool wantsRowid);

    /// The counter value for a new row of `table`: above every value the table has used
    /// (SQLite's sequence and the rows present) and every value handed out before.
    qint64 reserveCounter(const TableSchema& table);

    void close();

    /// A count that grows whenever a statement of this connection writes `table`, and for
    /// every table after a rollback or a schema change.
    quint64 tableChanges(QStringView table) const;
    /// The log of the rows this connection's statements change, for the tables it follows.
    RowChanges& rowChanges() { return *rowChanges_; }
    /// SQLite's data_version: it changes when another connection has committed a change.
    qint64 dataVersion();
    /// The rowid of the row the last INSERT of this connection added.
    qint64 lastInsertedId() const;

    /// How long a statement waits for another connection's lock before it fails (3218).
    void setBusyWait(qint32 milliseconds);
    qint32 busyWait() const { return busyWaitMs_; }

    /// The time bound of each statement in seconds (0: none); 60 when opened.
    qint32 queryTimeout() const;
    void setQueryTimeout(qint32 seconds);

    /// Where the engine keeps its sorts and temporary tables: in memory, or (the default) in
    /// files of the temporary folder once they outgrow the page cache. Outside a transaction.
    void setTempStoreInMemory(bool inMemory);

private:
    Connection(sqlite3* db, QString path, OpenOptions options);
    void configure();
    void verifyWritable();
    void takeLocksAndCheckFormat();
    void markAsOurs();
    /// True when the file open is no longer the one at its path (SQLite compares the two).
    bool fileHasMoved() const;
    void execSimple(const char* sql);
    void execPrepared(const QString& sql);

    sqlite3* db_;
    QString path_;
    OpenOptions options_;
    std::unique_ptr<StatementTimer> timer_;
    std::unique_ptr<TableWrites> writes_;
    std::unique_ptr<RowChanges> rowChanges_;
    std::unique_ptr<StatementCache> statements_;
    QHash<QString, std::shared_ptr<const TableSchema>> schemas_;
    QHash<QString, qint64> counters_;
    QHash<QString, std::shared_ptr<const RecordsetLayout>> layouts_[2];  // [wantsRowid] by SQL text
    int openLevels_ = 0;  // transaction levels begun on this connection
    qint32 busyWaitMs_ = 0;
    qint64 recordsAffected_ = 0;
};

}  // namespace dao::detail
