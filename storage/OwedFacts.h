#pragma once
// What the program carried out while the task database could not be written, and owes it.
//
// The database is never copied and merged back: while its file cannot be written, the
// minute's work carries the reminders out all the same and keeps, instead of the rows it would
// write, one owed fact per occurrence: which database (its identity), the task, the event
// time, when it was carried out, whether it was missed, and what the user did with its
// reminder (nothing yet, OK, or Remind Later to a time). Once the file can be written, the
// facts are recorded through the one recording path, where the history decides what is
// recorded already (scheduler/OwedRecording.h), and only into the database they were made for.
//
// The facts live in memory and in a small private file of the state folder, so that they
// outlive the program: a reminder dismissed before the end is neither shown again nor recorded
// as missed at the next start. The file is written whole on each change, atomically (a new
// file renamed over the old one); a file that cannot be read as facts is set aside under
// another name and reported, never a reason for the start to fail.

#include "runtime/vb/VbDate.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace storage {

enum class OwedAction { None, Ok, Later };

struct OwedFact {
    /// The identity of the database the occurrence belongs to (OwedFactsKey).
    QString identity;
    qint32 taskId = 0;
    vb::VbDate eventTime;
    vb::VbDate executedTime;
    /// The zero date: none.
    vb::VbDate plannedTime;
    bool missed = false;
    OwedAction action = OwedAction::None;
    /// Where action is Later: the time the reminder comes again, and whether at each start.
    vb::VbDate laterTo;
    bool laterEachStartup = false;

    bool sameOccurrence(const OwedFact& other) const {
        return identity == other.identity && taskId == other.taskId && eventTime == other.eventTime;
    }
};

class OwedFacts {
public:
    /// How the file was found when the facts were read.
    struct Loaded {
        /// The file could not be read as facts and was renamed to this path (empty: it read).
        QString setAsideTo;
        /// The file could not even be read, nor set aside: its facts are not known.
        bool unreadable = false;
    };

    /// Facts kept in the file `path` (empty: in memory only); nothing is read until load().
    explicit OwedFacts(QString path = {});

    /// Reads the file (a missing file holds no facts). A damaged file is set aside.
    Loaded load();

    const QList<OwedFact>& facts() const { return facts_; }
    bool isEmpty() const { return facts_.isEmpty(); }

    /// The fact of the occurrence, or nullptr.
    const OwedFact* find(const QString& identity, qint32 taskId, vb::VbDate eventTime) const;
    /// Keeps `fact`, unless its occurrence is owed already; then the file is written.
    void add(const OwedFact& fact);
    /// The user acted on the reminder of an owed occurrence.
    void setAction(const QString& identity, qint32 taskId, vb::VbDate eventTime, OwedAction action,
                   vb::VbDate laterTo = {}, bool laterEachStartup = false);
    /// The occurrence is recorded, or nothing more is owed of it.
    void remove(const QString& identity, qint32 taskId, vb::VbDate eventTime);

    /// The row ID the lists and the reminder handling know the fact's occurrence by while it is
    /// owed: negative, never a row of the database; the same for the same occurrence during the
    /// run.
    qint32 rowIdOf(const OwedFact& fact);
    /// The fact the row ID names, or nullptr.
    const OwedFact* factOfRow(qint32 rowId) const;

    /// Whether the file holds what memory holds (false after a write that failed: the next
    /// change tries again).
    bool isSaved() const { return saved_; }

    /// Holds the file's writes back while it lives: a pass that owes, or records, many
    /// occurrences writes the file once, at its end (null: nothing is held).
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
    OwedFact* findMutable(const QString& identity, qint32 taskId, vb::VbDate eventTime);
    void save();

    QString path_;
    QList<OwedFact> facts_;
    /// The row IDs given out, by occurrence (identity, task, event time).
    QList<std::pair<qint32, OwedFact>> rowIds_;
    bool saved_ = true;
    int writesHeld_ = 0;
};

/// The key of the database connected now (gDatabase at gDatabasePath).
QString ConnectedOwedFactsKey();

/// The owed facts in use: the program installs those of its state folder at its start
/// (ProgramOwedFacts); until then, and in tests that install none, facts kept in memory only.
OwedFacts& owedFacts();

/// The program's owed facts: the file "owed-facts.json" of the state folder (made private when
/// missing), read; `loaded` tells how the file was found.
std::shared_ptr<OwedFacts> ProgramOwedFacts(OwedFacts::Loaded& loaded);

/// The key the facts of a database go under: its identity, or for a file that has none yet (one
/// only ever opened read-only) its path, marked as such.
QString OwedFactsKey(const QString& identity, const QString& path);

/// Where the start set a damaged file of owed facts aside, for the main window to tell once:
/// noted by the start, taken (and cleared) by the window.
void noteOwedFactsSetAside(const QString& path);
QString takeOwedFactsSetAside();

}  // namespace storage
