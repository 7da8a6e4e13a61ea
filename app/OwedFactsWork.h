#pragma once
// The database session's work with the owed facts (storage/OwedFacts.h), in one place: when what
// was carried out while the task database could not be written is recorded into it, what the
// user did with those reminders, reminders put off meanwhile that come back at their time, and
// what the user is told. The session is its host (app/DatabaseSession.h).
//
// Facts are recorded whenever the file they belong to can be written (scheduler/OwedRecording.h
// says which facts a database owns):
// - at a connection's fill (the start, another database), before its catch-up;
// - at the take-up of a file that could not be written, tried every few seconds meanwhile;
// - at any tick while facts the connected database owns are owed and its file takes writes:
//   after a busy spell, or facts another copy of the program left in the shared store, which
//   is looked at every few seconds.
// Many facts are recorded in slices (scheduler/OwedRecording.h), one at each turn, each bounded
// by time and committed with the answers it applied, so that no turn holds the window for long
// and a request to end is heard between two. After a recording outside a fill has recorded the last slice,
// the lists are built again from the database: the owed rows become its rows, and the actions
// that wait for a due row (programs, e-mails) run.
//
// What the user did with an owed reminder is applied once it is recorded: OK acknowledges it;
// Remind Later puts it off again to its time (or to the next or each start). Where that time
// has come, it is recorded as a postponement whose task came due at that time (its due row
// waits, as a postponed reminder's would by now), not as the reminder's own row; one put off to
// the next start is due again. Such a reminder comes back in the due list at its time while the
// file still cannot be written; each time it came back and was answered again is recorded so
// before that answer, which goes to the due row of the last postponement: the history holds
// every coming-back, as on a file that could be written.
//
// The user is told once per run: of facts that belong to another database (naming the
// database they belong to; that notice stands for the facts of its database, which the user
// may let go when the database never comes back), and of what became of keeping the facts on
// disk.

#include "scheduler/OwedRecording.h"

#include "runtime/vb/VbDate.h"
#include "storage/NoticeKey.h"
#include "storage/OwedFacts.h"

#include <QSet>
#include <functional>
#include <optional>

namespace session {

/// What the owed facts' work needs of the database session and of the connected database.
class OwedFactsHost {
public:
    enum class Run {
        Done,
        Unavailable,  ///< the database was busy or could not be written: its state is noted
        Faulted,      ///< a fault, reported to the user
    };

    virtual ~OwedFactsHost() = default;
    /// Whether the connected database can be written and takes work at `now` (also a busy file
    /// whose rest is over).
    virtual bool takesWrites(vb::VbDate now) = 0;
    /// Connects the file that could not be written writable again, as a take-up; false while
    /// it still cannot be written.
    virtual bool connectWritable() = 0;
    /// Who the connected database is (scheduler::ConnectedOwner).
    virtual scheduler::OwedFactsOwner connectedOwner() = 0;
    /// Runs `work` on the connected database; nothing of it stays unless it is Done.
    virtual Run run(const std::function<void()>& work) = 0;
    /// Records a slice of what `owner` owns (scheduler::RecordOwedFacts), `applyAnswer` applying
    /// each answer inside the slice's transaction; called inside run().
    virtual scheduler::OwedRecording record(const scheduler::OwedFactsOwner& owner,
                                            const scheduler::OwedAnswerApplier& applyAnswer) = 0;
    /// The due reminder `dueRow` acknowledged, or put off; called inside record()'s transaction.
    virtual void acknowledge(qint32 dueRow) = 0;
    virtual void remindLater(qint32 dueRow, vb::VbDate to, bool eachStartup) = 0;
    /// The due reminder `dueRow` was put off to `to` and came back at that time: recorded as a
    /// postponement and its occurrence at `to`; called inside run(). The due row of that
    /// occurrence (0: none, the reminder was gone).
    virtual qint32 remindLaterCameBack(qint32 dueRow, vb::VbDate to) = 0;
    /// The file takes work again (after it was busy or could not be written).
    virtual void noteAvailable() = 0;
    /// The due list shows these reminders again (those of the connected database).
    virtual void listDue(const QList<storage::OwedFact>& facts) = 0;
    /// The lists built again from the database.
    virtual void refillLists() = 0;
    /// A notice: a few words for the status bar and the whole text.
    virtual void tell(const QString& status, const QString& text) = 0;
    /// A notice of the state `key`: it stays until that state ends, or the user lets it go.
    virtual void tellOf(const storage::NoticeKey& key, const QString& status, const QString& text) = 0;
};

class OwedFactsWork {
public:
    /// How often the store is looked at for what another copy left, and a file that could not
    /// be written is tried.
    static constexpr qint64 kLookEverySeconds = 5;

    explicit OwedFactsWork(OwedFactsHost& host) : host_(host) {}

    /// A connection's fill, where its file can be written: what it owns is recorded before the
    /// catch-up (a busy file leaves it to the ticks).
    void atFill(vb::VbDate now);
    /// Every tick of a connected database: the store looked at, reminders put off to now back in
    /// the due list, what the database owns recorded where its file takes writes, news told.
    void atTick(vb::VbDate now);
    /// While the file cannot be written: the take-up tried every few seconds.
    void whileNotWritable(vb::VbDate now);
    /// Whether facts the connected database owns wait for a file that was busy: the work that
    /// looks whether it is free leaves the look to this.
    bool waitsForDatabase() const { return waiting_; }
    /// Whether the last recording was a slice that left facts for the next turn.
    bool recordsMore() const { return unfinished_; }

private:
    struct Settled {
        quint64 connection = 0;
        quint64 generation = 0;
        bool operator==(const Settled&) const = default;
    };

    OwedFactsHost::Run record(const scheduler::OwedFactsOwner& owner, vb::VbDate now);
    void apply(qint32 dueRow, const storage::OwedFact& fact, vb::VbDate now);
    void tellNotRecorded(const scheduler::OwedFactsOwner& owner);
    void tellNews();
    static bool dueAgain(const storage::OwedFact& fact, vb::VbDate now);
    static bool timeToLook(vb::VbDate now, vb::VbDate& last);

    OwedFactsHost& host_;
    /// The connection and the facts as they were when everything it owned was recorded.
    std::optional<Settled> settled_;
    /// A recording met the database unavailable: the ticks try again.
    bool waiting_ = false;
    /// A recording left facts for another slice.
    bool unfinished_ = false;
    /// A connection whose recording faulted (reported): not tried again until the next fill.
    std::optional<quint64> faulted_;
    vb::VbDate lastStoreLook_;
    vb::VbDate lastTakeUpTry_;
    /// The databases whose facts the user was told were not recorded (once per run).
    QSet<QString> toldNotRecorded_;
};

}  // namespace session
