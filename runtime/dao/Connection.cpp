#include "runtime/dao/Connection.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DatabaseFileBytes.h"
#include "runtime/dao/FileAccess.h"
#include "runtime/dao/OnlineBackup.h"
#include "runtime/dao/PageCacheMemory.h"
#include "runtime/dao/SqliteErrors.h"
#include "runtime/dao/StatementJournals.h"
#include "runtime/vb/AsciiText.h"

#include <algorithm>
#include <QFileInfo>
#include <sqlite3.h>

namespace dao::detail {
namespace {

constexpr int kBusyTimeoutMs = 2000;
// No statement of the program runs for long; one that does is stopped (the default of the
// engine's query timeout).
constexpr qint32 kDefaultQueryTimeoutSeconds = 60;
// Like the statement cache: the program opens a fixed set of texts; the limit only bounds memory.
constexpr qsizetype kMaxRecordsetLayouts = 256;
// Marks files made here, so tools can tell them from other SQLite files.
constexpr int kApplicationId = 0x514C4259;  // "QLBY"

sqlite3* openHandle(const QString& path, const OpenOptions& options) {
    // Before the engine's first connection, in this order (the journals' file layer starts the
    // engine): page caches that take their pages one by one, and what a statement may have to
    // undo kept in memory.
    takeCachePagesOneByOne();
    keepStatementJournalsInMemory();
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_EXRESCODE |
                      SQLITE_OPEN_NOMUTEX |  // each connection is used by one thread only
                      (options.noFollow ? SQLITE_OPEN_NOFOLLOW : 0);
    sqlite3* db = nullptr;
    // An absolute path: a stored name that starts with "file:" must never be read as a URI.
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        try {
            raiseSqlite(db, rc, SqliteCall::Open, path);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    return db;
}

bool isSchemaStatement(const QString& sql) {
    // Runs for every row an append writes: looks at the first word without copying the text.
    // The statement has run, so what comes before its first word are blanks SQLite knows.
    const qsizetype first = vb::ascii::skipBlanks(sql, 0);
    return vb::ascii::keywordAt(sql, first, QLatin1StringView("CREATE")) ||
           vb::ascii::keywordAt(sql, first, QLatin1StringView("ALTER")) ||
           vb::ascii::keywordAt(sql, first, QLatin1StringView("DROP"));
}

}  // namespace

std::shared_ptr<Connection> Connection::open(const QString& path, const OpenOptions& options) {
    if (options.create)
        files::createEmptyFile(path);
    else if (!options.emptyFile)
        files::requireExistingFile(path);
    try {
        std::shared_ptr<Connection> connection(new Connection(openHandle(path, options), path, options));
        // Before any statement runs: the first write would make a database of a file of a few
        // bytes. Read through SQLite's descriptor, as every look at an existing database file.
        if (!options.create && !options.emptyFile && !beginsWithDatabaseHeader(connection->handle()))
            raise(err::kUnrecognizedFormat, QStringLiteral("the file is no database: %1").arg(path));
        connection->configure();
        if (!options.readOnly)
            connection->verifyWritable();
        connection->takeLocksAndCheckFormat();
        if (options.create)
            connection->markAsOurs();
        return connection;
    } catch (const vb::VbError& error) {
        if (options.create)
            files::removeFileQuietly(path);
        // While opening, a lock held by another connection means the file is in use there.
        if (error.number() == err::kLocked)
            raise(err::kOpenedExclusively, QStringLiteral("%1 is locked by another connection").arg(path));
        throw;
    } catch (...) {
        if (options.create)
            files::removeFileQuietly(path);
        throw;
    }
}

Connection::Connection(sqlite3* db, QString path, OpenOptions options)
    : db_(db), path_(std::move(path)), options_(std::move(options)),
      timer_(std::make_unique<StatementTimer>(db, qint64(kDefaultQueryTimeoutSeconds) * 1000)),
      writes_(std::make_unique<TableWrites>(db)),
      rowChanges_(std::make_unique<RowChanges>(db)),
      statements_(std::make_unique<StatementCache>(db, timer_.get(), writes_.get())) {}

void Connection::markAsOurs() {
    // Writes the header at once, so even a file left without tables is a database.
    const QByteArray pragma = "PRAGMA application_id = " + QByteArray::number(kApplicationId);
    execSimple(pragma.constData());
}

Connection::~Connection() { close(); }

bool Connection::fileHasMoved() const {
    int moved = 0;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0;
}

std::optional<files::FileId> Connection::openFileId() const {
    ensureOpen();
    // SQLite keeps no descriptor a caller may use, but it keeps the inode of the file it
    // opened and compares it with what its path holds: while the two agree, before and after
    // the path is looked at, the path names the open file.
    if (fileHasMoved()) return std::nullopt;
    const std::optional<files::FileId> file = files::fileIdAt(QString::fromUtf8(sqlite3_db_filename(db_, "main")));
    if (fileHasMoved()) return std::nullopt;
    return file;
}

void Connection::configure() {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    busyWaitMs_ = kBusyTimeoutMs;
    // Files come from anywhere (the open command): no schema-defined functions or triggers
    // get to run with our privileges, and the schema cannot be rewritten by SQL.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The program uses neither views nor triggers: those of a foreign file never run (a
    // recursive view could hang the reading, a trigger could write anything).
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    const vb::Variant bufferKb = DBEngine::GetOption(dbMaxBufferSize);
    if (!bufferKb.isEmpty() && !bufferKb.isNull()) {
        const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(std::max(64, bufferKb.toLong()));
        execSimple(pragma.constData());
    }
    if (options_.exclusive)
        execSimple("PRAGMA locking_mode = EXCLUSIVE");
    if (!options_.readOnly) {
        // A rollback journal keeps the database one file whenever no transaction is open:
        // copies, compaction by rename and read-only opens need no companion files (WAL
        // would add -wal and -shm files and need a writable folder even to read).
        execSimple("PRAGMA journal_mode = DELETE");
        // FULL syncs the journal before the database is written: a committed reminder
        // survives a power cut. Commits are few and small, so the cost does not show.
        execSimple("PRAGMA synchronous = FULL");
    }
}

void Connection::verifyWritable() {
    // SQLite falls back to read-only when the file cannot be opened for writing; a read-write
    // open must fail instead, so the caller knows to connect read-only.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        raise(err::kCannotOpenFile, QStringLiteral("the file cannot be written: %1").arg(path_));
    }
    // Writing needs a journal file beside the database.
    try {
        files::probeFolderWritable(path_);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::takeLocksAndCheckFormat() {
    try {
        if (options_.exclusive && !options_.readOnly) {
            execSimple("BEGIN EXCLUSIVE");
            execSimple("COMMIT");
        }
        // Reading the schema reads the file's header: a file that is no database fails here.
        Statement check = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        check.bind({});
        check.run();
    } catch (...) {
        close();
        throw;
    }
}

void Connection::execSimple(const char* sql) {
    timer_->start();
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(db_, rc, SqliteCall::Statement, QString::fromUtf8(sql));
}

void Connection::execPrepared(const QString& sql) {
    // Savepoints come and go for every task a scheduler pass records: their statements are
    // kept prepared instead of being compiled again by sqlite3_exec each time.
    Statement statement = statements_->take(sql);
    statement.bind({});
    statement.run();
}

void Connection::ensureOpen() const {
    if (!db_)
        raise(err::kObjectInvalid, QStringLiteral("the database is closed"));
}

void Connection::ensureWritable() const {
    ensureOpen();
    if (options_.readOnly)
        raise(err::kReadOnly, path_);
}

Statement Connection::prepare(const QString& sql) {
    ensureOpen();
    return statements_->take(sql);
}

void Connection::ensureTransactionIntact() const {
    // SQLite ended the transaction itself after a failed statement (disk full, I/O) while the
    // workspace still holds levels of it: a statement now would run outside any transaction
    // and be saved at once. Nothing runs until the caller has rolled the levels back.
    if (openLevels_ > 0 && !inTransaction())
        raise(err::kReserved, QStringLiteral("the transaction was rolled back after an earlier error"));
}

qint64 Connection::execute(const QString& sql, const Params& params) {
    ensureOpen();
    ensureTransactionIntact();
    Statement statement = statements_->take(sql);
    statement.bind(params);
    recordsAffected_ = statement.run();
    if (isSchemaStatement(sql))
        schemaChanged();
    return recordsAffected_;
}

bool Connection::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

void Connection::beginLevel(int level) {
    ensureOpen();
    ensureTransactionIntact();
    if (level <= 1 || openLevels_ == 0) {
        execSimple(options_.readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    } else {
        execPrepared(QStringLiteral("SAVEPOINT qb_level_") + QString::number(level));
    }
    ++openLevels_;
}

void Connection::commitLevel(int level) {
    ensureOpen();
    if (openLevels_ == 0)
        return;  // opened after the workspace began this level: nothing of it here
    ensureTransactionIntact();  // no level of a transaction SQLite dropped reports a commit
    if (openLevels_ == 1) {
        execSimple("COMMIT");
    } else {
        execPrepared(QStringLiteral("RELEASE qb_level_") + QString::number(level));
    }
    --openLevels_;
}

void Connection::rollbackLevel(int level) {
    if (!db_ || openLevels_ == 0)
        return;
    if (inTransaction()) {
        try {
            if (openLevels_ == 1) {
                execSimple("ROLLBACK");
            } else {
                const QString name = QStringLiteral("qb_level_") + QString::number(level);
                execPrepared(QStringLiteral("ROLLBACK TO ") + name);
                execPrepared(QStringLiteral("RELEASE ") + name);
            }
        } catch (...) {
            // The level could not be undone on its own: undo the whole transaction rather than
            // leave it open; the outer levels then see it as dropped and roll back in turn.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            --openLevels_;
            schemaChanged();
            throw;
        }
    }
    // Without a transaction SQLite has already undone everything: only the count goes down,
    // so the outer levels still see that their work is gone.
    --openLevels_;
    schemaChanged();  // table and field appends may have been undone
}

std::shared_ptr<const TableSchema> Connection::tableSchema(QStringView table) {
    ensureOpen();
    const QString key = nameKey(table);
    if (const auto found = schemas_.constFind(key); found != schemas_.constEnd())
        return found.value();
    auto schema = std::make_shared<TableSchema>();
    if (!readTableSchema(*statements_, table, schema.get()))
        return nullptr;
    schemas_.insert(key, schema);
    return schema;
}

QStringList Connection::tableNames() {
    ensureOpen();
    return readTableNames(*statements_);
}

void Connection::releaseMemory() {
    ensureOpen();
    statements_->clear();
    sqlite3_db_release_memory(db_);
}

void Connection::schemaChanged() {
    // Called after every rollback too: what was read from a table may be undone.
    writes_->everythingChanged();
    rowChanges_->forgetAll();
    schemas_.clear();
    for (auto& layouts : layouts_)
        layouts.clear();
    if (statements_)
        statements_->clear();
}

std::shared_ptr<const RecordsetLayout> Connection::recordsetLayout(const QString& sql, bool wantsRowid) const {
    return layouts_[wantsRowid ? 1 : 0].value(sql);
}

void Connection::keepRecordsetLayout(const QString& sql, bool wantsRowid,
                                     std::shared_ptr<const RecordsetLayout> layout) {
    auto& layouts = layouts_[wantsRowid ? 1 : 0];
    if (layouts.size() >= kMaxRecordsetLayouts)
        layouts.clear();
    layouts.insert(sql, std::move(layout));
}

void Connection::forgetRecordsetLayout(const QString& sql, bool wantsRowid) { layouts_[wantsRowid ? 1 : 0].remove(sql); }

qint64 Connection::reserveCounter(const TableSchema& table) {
    ensureWritable();
    qint64 used = 0;
    {
        Statement sequence = prepare(QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"));
        sequence.bind({vb::Variant(table.name)});
        if (sequence.step())
            used = sqlite3_column_int64(sequence.get(), 0);
    }
    {
        Statement highest = prepare(QStringLiteral("SELECT max(rowid) FROM ") + quoteIdentifier(table.name));
        highest.bind({});
        if (highest.step())
            used = std::max<qint64>(used, sqlite3_column_int64(highest.get(), 0));
    }
    const QString key = nameKey(table.name);
    const qint64 next = std::max(used, counters_.value(key, 0)) + 1;
    if (next > 2147483647LL)
        raise(err::kOverflow, QStringLiteral("counter of table %1").arg(table.name));
    counters_.insert(key, next);
    return next;
}

quint64 Connection::tableChanges(QStringView table) const { return writes_->count(table); }

qint64 Connection::dataVersion() {
    Statement version = prepare(QStringLiteral("PRAGMA data_version"));
    version.bind({});
    return version.step() ? sqlite3_column_int64(version.get(), 0) : 0;
}

qint64 Connection::lastInsertedId() const {
    ensureOpen();
    return sqlite3_last_insert_rowid(db_);
}

void Connection::setBusyWait(qint32 milliseconds) {
    ensureOpen();
    busyWaitMs_ = std::max(0, milliseconds);
    sqlite3_busy_timeout(db_, busyWaitMs_);
}

qint32 Connection::queryTimeout() const { return qint32(timer_->limitMs() / 1000); }

void Connection::setQueryTimeout(qint32 seconds) { timer_->setLimitMs(qint64(std::max(0, seconds)) * 1000); }

void Connection::setTempStoreInMemory(bool inMemory) {
    ensureOpen();
    execSimple(inMemory ? "PRAGMA temp_store = MEMORY" : "PRAGMA temp_store = DEFAULT");
}

void Connection::close() {
    if (!db_)
        return;
    if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    openLevels_ = 0;
    schemaChanged();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace dao::detail
