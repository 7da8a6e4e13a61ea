#pragma once
// The file that keeps the owed facts (storage/OwedFacts.h) between runs: a small SQLite
// database in the program's state folder, one row per fact, its occurrence (database, task,
// event time) unique among the rows in use. A change writes the rows it changes, never the
// whole set, in one transaction with its journal synced before the file (as the task database
// is written): a full disk, a read-only folder or a lock that does not end fails the
// transaction and leaves the file as it was, and so does a row the file refuses (a table
// another program changed): every failure goes to the caller. The store keeps room for a full
// disk (storage/OwedFactsStoreReserve.h).
//
// Two copies of the program that share the folder each add, change and remove their own rows;
// the one that finds the file locked waits a moment for the other. Every row a change writes
// gets a number above every number given before (its rowid, taken from a count the file keeps,
// which never goes back): a copy reads what the others wrote since its last read, not the
// whole file. The file is found, made and set aside as storage/OwedFactsStoreFile.h says.
//
// Only a private regular file of the user's own, in a folder of the user's own, is used, never
// through a link (another user's file, a link or a folder in its place is left as it is). A
// file that is no such database is set aside under another name and a new one made. Rows are
// checked when read (storage/OwedFactCheck.h): a row the check refuses, or a fact older than
// the store keeps, is marked set aside in the file (kept, never read again) and counted.

#include "storage/OwedFactCheck.h"
#include "storage/OwedFacts.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"

#include <QList>
#include <QString>
#include <memory>

namespace storage {

/// One change of the kept facts, as the file is to take it.
struct OwedFactChange {
    enum class Kind {
        Keep,        ///< the fact's row, unless its occurrence has one already (another copy's)
        KeepAction,  ///< the same, and what the user did with it noted in that row
        Forget,      ///< the occurrence's row goes
        SetAside,    ///< the occurrence's row is kept, set aside: the check refused it later
    };
    Kind kind = Kind::Keep;
    /// The fact (its occurrence alone where it goes), valid while the change is written.
    const OwedFact* fact = nullptr;
};

class OwedFactsStore {
public:
    /// The file's name in its folder.
    static const QString kFileName;

    /// How the file was found.
    struct Opening {
        /// The folder or the file is not the user's own, is a link or not what it should be, or
        /// cannot be read: nothing was read or written there (its path).
        QString refused;
        /// A file that was not a store of facts, set aside under this name; a new one was made.
        QString setAsideTo;
        /// The file cannot be made or written now (a read-only folder, a full disk, a lock that
        /// does not end): what changes is kept in memory only until it can.
        bool notKept = false;
    };

    /// The store in `folder` (made private when missing); nullptr when there is none to read
    /// (`opening` says why).
    static std::unique_ptr<OwedFactsStore> open(const QString& folder, Opening& opening);
    ~OwedFactsStore();
    OwedFactsStore(const OwedFactsStore&) = delete;
    OwedFactsStore& operator=(const OwedFactsStore&) = delete;

    const QString& path() const { return path_; }
    /// False for a file that could be opened only read-only: its changes fail.
    bool writable() const { return database_.Updatable(); }

    struct Read {
        QList<OwedFact> facts;
        /// Rows the check refused, and facts older than the oldest kept: marked set aside
        /// (where the file can be written).
        qsizetype refused = 0;
        qsizetype tooOld = 0;
    };
    /// The facts kept that this store has not read yet: at the first read all of them, then
    /// those another copy wrote since. Each is checked; a fact whose event time lies before
    /// `oldestKept` is set aside as too old.
    Read read(vb::VbDate oldestKept);
    /// Whether another connection (another copy of the program) committed a change since the
    /// last read.
    bool changedElsewhere() const;
    /// Writes `changes` in one transaction; raises the engine's error, with nothing written,
    /// when the file cannot take them.
    void write(const QList<OwedFactChange>& changes);
    /// Keeps facts that another keeper held and the check refuses, as rows set aside.
    void keepSetAside(const QList<StoredFact>& facts);
    /// Gives back what the connection keeps for reuse (its page cache, its prepared statements)
    /// while the program waits; the next read takes what it needs again.
    void releaseMemory() const { database_.ReleaseMemory(); }

private:
    OwedFactsStore(QString path, dao::Workspace workspace, dao::Database database);

    struct Numbers {
        /// The highest number given to a row so far, by any copy.
        qint64 last = 0;
        /// Rows numbered after the last read are there (another copy's).
        bool unread = false;
    };
    Numbers numbers() const;
    void noteNumbersUsed(const Numbers& before, qint64 last);
    void markSetAside(const QList<qint64>& rows, int mark);

    QString path_;
    dao::Workspace workspace_;
    dao::Database database_;
    /// The read of its rows, as the file's table has the columns.
    QString readSql_;
    qint64 dataVersion_ = 0;
    /// The rows read so far: all numbered up to here.
    qint64 readUpTo_ = 0;
};

}  // namespace storage
