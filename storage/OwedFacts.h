#pragma once
// What the program carried out while the task database could not be written, and owes it.
//
// The database is never copied and merged back: while its file cannot be written, the
// minute's work carries the reminders out all the same and keeps, instead of the rows it would
// write, one owed fact per occurrence: which database (its identity), the task, the event
// time, when it was carried out, whether it was missed, and what the user did with its
// reminder (nothing yet, OK, or Remind Later to a time, and each time it came back before).
// Once the file can be written, the facts are recorded through the one recording path, where
// the history decides what is recorded already (scheduler/OwedRecording.h), and only into the
// database they were made for.
//
// The facts live in memory, found by their occurrence and by their number in constant time,
// and in a small private store of the state folder (storage/OwedFactsStore.h), so that they
// outlive the program: a reminder dismissed before the end is neither shown again nor recorded
// as missed at the next start. Each change writes only what it changes; a pass that changes
// many facts writes them in one transaction (WritesTogether). A change the store cannot take
// (a full disk, a read-only folder) stays in memory and is written once it can be; meanwhile
// the user is told, once, that reminders carried out now are recorded only while the program
// runs. What the store holds is checked when read; another copy of the program sharing the
// store adds and removes its own facts, and refresh() takes in what it left.
//
// Facts are kept for kKeptDays: a fact whose occurrence lies further back when it is read is
// set aside in the store (a database that never came back, a clock that was wrong) and told
// once. The facts of a database the user will not bring back can be let go (letGo).

#include "runtime/vb/VbDate.h"
#include "storage/OwedFact.h"
#include "storage/OwedFactBlocks.h"
#include "storage/OwedFactPlaces.h"

#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace dao {
class Database;
}

namespace storage {

class OwedFactsStore;
struct OwedFactChange;

class OwedFacts {
public:
    /// What became of keeping the facts on disk, for the user to be told; each is news once.
    struct News {
        /// The state folder or the store that is not the user's own or cannot be read: not used.
        QString refused;
        /// Files that were no store of facts, set aside under these names.
        QStringList setAside;
        /// Facts that the check refused (storage/OwedFactCheck.h), set aside in `setAsideIn`.
        qsizetype factsSetAside = 0;
        QString setAsideIn;
        /// The store that cannot be written now, or that refused a change: what changes is kept
        /// in memory only.
        QString notKept;
        /// The store told of as not kept takes every change again: that notice is over.
        bool keptAgain = false;
        /// Facts older than kKeptDays, set aside in `tooOldIn`.
        qsizetype factsTooOld = 0;
        QString tooOldIn;
        /// Files of an earlier version that could not be read: left as they are, their facts
        /// not used.
        QStringList unreadable;

        bool any() const {
            return !refused.isEmpty() || !setAside.isEmpty() || factsSetAside > 0 || !notKept.isEmpty() || keptAgain ||
                   factsTooOld > 0 || !unreadable.isEmpty();
        }
    };

    /// How long a fact is kept, in days from its occurrence.
    static constexpr qint64 kKeptDays = 90;

    /// Facts kept in memory only.
    OwedFacts();
    /// Facts kept in the store of `folder` (the state folder) as well: its facts are read, and
    /// those of an earlier version's file there are moved in.
    explicit OwedFacts(const QString& folder);
    ~OwedFacts();
    OwedFacts(OwedFacts&&) noexcept;
    OwedFacts& operator=(OwedFacts&&) noexcept;

    bool isEmpty() const { return placeById_.count() == 0; }
    qsizetype size() const { return placeById_.count(); }
    /// Every fact, in the order they were kept.
    QList<OwedFact> facts() const;
    /// The facts owed under the database key `key`, by event time.
    QList<OwedFact> factsOf(const QString& key) const;
    qsizetype countOf(const QString& key) const;
    /// The database keys facts are owed under, each with the path its newest fact names.
    QList<std::pair<QString, QString>> databases() const;

    /// The fact of the occurrence, or nullptr (valid until the next change).
    const OwedFact* find(const QString& identity, qint32 taskId, vb::VbDate eventTime) const;
    /// The fact numbered `id`, or nullptr (valid until the next change).
    const OwedFact* factById(qint64 id) const;

    /// Keeps `fact`, unless its occurrence is owed already; the number of the fact kept.
    qint64 add(const OwedFact& fact);
    /// The user acted on the reminder of an owed occurrence. An answer to a reminder that came
    /// back at the time it was put off to keeps that time among its coming-backs
    /// (OwedFact::comingBacks).
    void setAction(const QString& identity, qint32 taskId, vb::VbDate eventTime, OwedAction action,
                   vb::VbDate laterTo = {}, bool laterEachStartup = false);
    /// The occurrence is recorded, or nothing more is owed of it.
    void remove(const QString& identity, qint32 taskId, vb::VbDate eventTime);
    /// The occurrence is no fact after all (a time its task cannot have): it goes from memory
    /// and stays in the store, set aside, and is counted in the news.
    void setAside(const QString& identity, qint32 taskId, vb::VbDate eventTime);
    /// Lets every fact owed under the database key `key` go, also those another copy left in the
    /// store: the user gave that database up. The number of facts let go.
    qsizetype letGo(const QString& key);
    /// The reminders put off to a time that has come by `now` and that are not due again yet:
    /// from now on they are (OwedFact::back). A reminder put off to the next start is due again
    /// from the start after the one that put it off.
    QList<OwedFact> takeComingBack(vb::VbDate now);

    /// A count that changes with every change of the facts.
    quint64 generation() const { return generation_; }

    /// Brings the facts up to the store: what another copy of the program added there since is
    /// taken in (and an action it noted for a fact that has none here), and what this copy could
    /// not write before is tried again, also into a store that could not be made or written.
    void refresh();
    /// What is new of keeping the facts on disk since the last call.
    News takeNews();
    /// Whether the store holds what memory holds (false while it cannot take the changes).
    bool isSaved() const { return pendingOrder_.isEmpty(); }
    /// What the store's connection keeps for reuse goes back while the program waits (the
    /// store stays open).
    void releaseMemory() const;

    /// Holds the store's writes back while it lives: a pass that owes, or records, many
    /// occurrences writes them in one transaction, at its end (null: nothing is held).
    class WritesTogether {
    public:
        explicit WritesTogether(OwedFacts* facts);
        ~WritesTogether();
        WritesTogether(const WritesTogether&) = delete;
        WritesTogether& operator=(const WritesTogether&) = delete;

    private:
        OwedFacts* facts_;
    };

private:
    enum class Pending { Keep, KeepAction, Forget, SetAside };

    /// An occurrence as the indexes know it: its database's key by the number the key is
    /// interned under (databaseKeys_), so that a look-up hashes and compares no text.
    struct Occurrence {
        quint32 database = 0;
        qint32 task = 0;
        qint64 event = 0;
        bool operator==(const Occurrence&) const = default;
        friend size_t qHash(const Occurrence& occurrence, size_t seed = 0) {
            return qHashMulti(seed, occurrence.database, occurrence.task, occurrence.event);
        }
    };
    /// An occurrence's entry: where its fact stands in facts_ (-1: none kept), and where its
    /// change that the store has not taken stands in pendingOrder_ (only while the change
    /// there names this occurrence: the list is emptied at once when written). The entry of an
    /// occurrence whose fact went stays until its change is written.
    /// As small as one place was: a table of many facts holds an entry for each.
    struct Place {
        qint32 at = -1;
        qint32 pending = -1;
    };
    using Entries = QHash<Occurrence, Place>;

    /// The number the database key `key` is interned under, if any fact ever named it.
    std::optional<quint32> knownDatabase(const QString& key) const;
    /// The number of the database key `key`, interned where it is new; `key` becomes the text
    /// kept.
    quint32 internedDatabase(QString& key);
    std::optional<Occurrence> knownOccurrence(const QString& identity, qint32 taskId, vb::VbDate eventTime) const;
    /// The occurrence of a fact kept (its key interned).
    Occurrence occurrenceOf(const OwedFact& fact) const;
    /// The occurrence of a fact to keep, its key interned (internedDatabase).
    Occurrence internedOccurrenceOf(OwedFact& fact);
    /// Where the fact of the occurrence stands in facts_, or -1.
    qsizetype placeOf(const QString& identity, qint32 taskId, vb::VbDate eventTime) const;
    /// The entry of the occurrence's fact, or the end where no fact of it is kept.
    Entries::iterator entryOfFact(const QString& identity, qint32 taskId, vb::VbDate eventTime);
    /// Keeps `fact` (its key interned) under a number of its own, its occurrence's entry of
    /// placeByOccurrence_ being `entry` (made for it).
    qint64 keep(OwedFact fact, const Occurrence& occurrence, Place& entry);
    void applyAction(OwedFact& fact, OwedAction action, vb::VbDate laterTo, bool laterEachStartup);
    void unscheduleLater(const OwedFact& fact);
    void note(Place& entry, const Occurrence& occurrence, Pending change, qint64 id);
    void notePending(Place& entry, const Occurrence& occurrence, Pending change, qint64 id);
    /// Where the change of the occurrence of `entry` stands in pendingOrder_, or -1.
    qsizetype pendingAt(const Place& entry, const Occurrence& occurrence) const;
    void flush();
    /// The changes are written: the entries of the occurrences that went, go.
    void dropEntriesOfGone();
    /// What the store has not taken yet; the occurrences that went are named by facts kept in
    /// `gone`.
    QList<OwedFactChange> pendingChanges(QList<OwedFact>& gone) const;
    void noteNotKept();
    void noteKeptAgain();
    void openStore();
    void readStore();
    void merge(QList<OwedFact>&& kept);
    /// Lets the fact of `entry` go from memory.
    void erase(Place& entry, const Occurrence& occurrence);
    /// Lets the fact of `entry` go, noting `change` for the store.
    void letGoOf(Entries::iterator entry, Pending change);
    /// Closes the gaps facts that went left, once they are as many as the facts kept.
    void packWhenSparse();
    void takeOverLegacyFile();
    /// The changes of the facts numbered `written` are in the store: no longer pending.
    void forgetPending(const QList<qint64>& written);
    QString interned(const QString& text);

    /// The state folder: empty while the facts are kept in memory only.
    QString folder_;
    std::unique_ptr<OwedFactsStore> store_;
    /// The facts in the order they were kept (by number), many to an allocation, where a node of
    /// a table of their own per fact cost as much as writing them. The place of a fact that went
    /// holds an empty fact (number 0) until the places are packed.
    OwedFactBlocks facts_;
    qsizetype emptyPlaces_ = 0;
    OwedFactPlaces placeById_;
    Entries placeByOccurrence_;
    /// Every database key met in this run, numbered by its place here: a change not yet written
    /// names its database by that number, also after its facts went.
    QList<QString> databaseKeys_;
    QHash<QString, quint32> databaseNumbers_;
    /// How many facts are kept under each database key, by its number.
    QList<qsizetype> factsPerDatabase_;
    /// The key interned last: a pass hands the same key over and over.
    QString lastDatabaseKey_;
    quint32 lastDatabase_ = 0;
    /// Reminders put off to a time, by that time (serial seconds), until they come back.
    QMultiMap<qint64, qint64> laterTimes_;
    /// A change the store has not taken yet: for a fact to keep, the number of that fact.
    struct PendingChange {
        Occurrence occurrence;
        Pending change = Pending::Keep;
        qint64 id = 0;
    };
    /// What the store has not taken yet, in the order it was noted: one change an occurrence,
    /// found through its entry in placeByOccurrence_.
    QList<PendingChange> pendingOrder_;
    QHash<QString, QString> interned_;
    /// The texts interned last (a database's key, path and file).
    std::array<QString, 4> recentlyInterned_;
    quint32 nextRecent_ = 0;
    qint64 lastId_ = 0;
    quint64 generation_ = 0;
    int writesHeld_ = 0;
    News news_;
    bool notKeptTold_ = false;
    bool refusedTold_ = false;
};

/// The key of the database connected now (gDatabase at gDatabasePath).
QString ConnectedOwedFactsKey();

/// The file `database` has open, as a fact notes it ("device:inode"); empty when not known.
QString OwedFactsFileOf(const dao::Database& database);

/// The owed facts in use: the program installs those of its state folder at its start
/// (ProgramOwedFacts); until then, and in tests that install none, facts kept in memory only.
OwedFacts& owedFacts();

/// The program's owed facts: those of the state folder's store, read.
std::shared_ptr<OwedFacts> ProgramOwedFacts();

/// The key the facts of a database go under: its identity, or for a file that has none yet (one
/// only ever opened read-only) its path, marked as such.
QString OwedFactsKey(const QString& identity, const QString& path);

}  // namespace storage
