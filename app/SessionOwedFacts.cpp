// The database session as the owed facts' host (app/OwedFactsWork.h): the connected database and
// what the user did with the owed reminders, for the work that decides when and what; the lists
// and notices go to the window as signals.

#include "app/DatabaseSession.h"

#include "app/AccessConnection.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/vb/Clock.h"
#include "scheduler/DueReminderEnd.h"
#include "scheduler/OwedRecording.h"
#include "storage/DatabaseAvailability.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "storage/WriteAccess.h"
#include "texts/InterfaceTexts.h"

#include <QScopeGuard>

namespace session {

namespace {

constexpr const char* kProcedure = "Form1.tmrCheck_Timer";

}  // namespace

bool DatabaseSession::takesWrites(vb::VbDate now) {
    const storage::DatabaseAvailability& availability = storage::availability();
    const bool free = availability.isAvailable() ||
                      (availability.state() == storage::Availability::Busy && availability.mayTryAt(now));
    return free && !gNotConnected && !connectionWaits_ && !gAccessReadOnly && gDatabaseOpen && !gDatabase.isNothing() &&
           gDatabase.isOpen() && gDatabase.Updatable() && storage::databaseWritableNow();
}

bool DatabaseSession::connectWritable() {
    if (!storage::LooksWritable(gDatabasePath)) return false;
    bool writable = false;
    ErrTrap::topLevel(kProcedure, {}, [&] {
        const bool tried = storage::availability().attempt([&] {
            // A file opened read-only gets a writable connection; one that still cannot be
            // written stays read-only, and the wait goes on.
            if (!dbaccess::ConnectWritableAgain()) return;
            storage::ProbeWrite();
            writable = true;
        });
        writable = writable && tried;
    });
    return writable;
}

scheduler::OwedFactsOwner DatabaseSession::connectedOwner() { return scheduler::ConnectedOwner(); }

DatabaseSession::Run DatabaseSession::run(const std::function<void()>& work) {
    Run outcome = Run::Faulted;
    scheduler::Acknowledgements acknowledged(gDatabase);
    acknowledged_ = &acknowledged;
    const auto over = qScopeGuard([this] { acknowledged_ = nullptr; });
    ErrTrap::topLevel(kProcedure, {}, [&] {
        outcome = storage::availability().attempt(work) ? Run::Done : Run::Unavailable;
        if (outcome == Run::Done) acknowledged.forgetPasswords();
    });
    return outcome;
}

scheduler::OwedRecording DatabaseSession::record(const scheduler::OwedFactsOwner& owner,
                                                 const scheduler::OwedAnswerApplier& applyAnswer) {
    return scheduler::RecordOwedFacts(gWorkspace, gDatabase, storage::owedFacts(), owner, gCheckSingleReminders,
                                      applyAnswer);
}

void DatabaseSession::acknowledge(qint32 dueRow) {
    if (acknowledged_ != nullptr) acknowledged_->add(dueRow);
    else scheduler::AcknowledgeDueRow(gDatabase, dueRow);
}

void DatabaseSession::remindLater(qint32 dueRow, vb::VbDate to, bool eachStartup) {
    scheduler::PostponeReminder(gWorkspace, gDatabase, dueRow, to, eachStartup, vb::Now());
}

qint32 DatabaseSession::remindLaterCameBack(qint32 dueRow, vb::VbDate to) {
    const std::optional<scheduler::PostponedCameBack> postponed =
        scheduler::RecordPostponedCameBack(gWorkspace, gDatabase, dueRow, to, vb::Now());
    return postponed ? postponed->dueRowId : 0;
}

void DatabaseSession::noteAvailable() { storage::availability().noteAvailable(); }

void DatabaseSession::listDue(const QList<storage::OwedFact>& facts) {
    if (gNotConnected || gAccessReadOnly || !gDatabaseOpen) return;
    // The lists show what is owed to the database in use (its key, as the fill reads them).
    const QString key = storage::ConnectedOwedFactsKey();
    QList<storage::OwedFact> shown;
    for (const storage::OwedFact& fact : facts)
        if (fact.identity == key) shown.append(fact);
    if (shown.isEmpty()) return;
    QList<scheduler::OccurrenceRow> rows;
    ErrTrap::topLevel(kProcedure, {}, [&] { rows = scheduler::OwedRowsOf(gDatabase, storage::owedFacts(), shown); });
    if (!rows.isEmpty()) emit rowsToShow(rows);
}

void DatabaseSession::refillLists() { emit listsToRebuild(true); }

void DatabaseSession::letGoOwedFacts(const QString& key) {
    storage::owedFacts().letGo(key);
    // Nothing is owed to that database any longer: its notice is no longer true.
    tellOf(storage::NoticeKey::owedFacts(key), {}, {});
}

// Each is news of its moment: none takes the place of another.
void DatabaseSession::tell(const QString& status, const QString& text) { tellOf({}, status, text); }

void DatabaseSession::tellOf(const storage::NoticeKey& key, const QString& status, const QString& text) {
    Notice notice;
    notice.key = key;
    notice.status = status;
    notice.text = text;
    notice.title = lggDatabaseBusyTitle;
    emit noticeChanged(notice);
}

}  // namespace session
