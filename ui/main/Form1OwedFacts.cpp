// The main window as the owed facts' host (ui/main/OwedFactsWork.h): the connected database,
// the reminder handling and the lists, for the work that decides when and what.

#include "ui/main/Form1.h"

#include "ui/main/WindowOpeners.h"

#include "app/AccessConnection.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "scheduler/OwedRecording.h"
#include "storage/DatabaseAvailability.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "storage/WriteAccess.h"

namespace {

constexpr const char* kProcedure = "Form1.tmrCheck_Timer";

}  // namespace

bool Form1::takesWrites(vb::VbDate now) {
    const storage::DatabaseAvailability& availability = storage::availability();
    const bool free = availability.isAvailable() ||
                      (availability.state() == storage::Availability::Busy && availability.mayTryAt(now));
    return free && !gNotConnected && !connectionWaits_ && !gAccessReadOnly && gDatabaseOpen && !gDatabase.isNothing() &&
           gDatabase.isOpen() && gDatabase.Updatable() && storage::databaseWritableNow();
}

bool Form1::connectWritable() {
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

scheduler::OwedFactsOwner Form1::connectedOwner() { return scheduler::ConnectedOwner(); }

Form1::Run Form1::run(const std::function<void()>& work) {
    Run outcome = Run::Faulted;
    ErrTrap::topLevel(kProcedure, {}, [&] {
        outcome = storage::availability().attempt(work) ? Run::Done : Run::Unavailable;
    });
    return outcome;
}

scheduler::OwedRecording Form1::record(const scheduler::OwedFactsOwner& owner) {
    return scheduler::RecordOwedFacts(gWorkspace, gDatabase, storage::owedFacts(), owner, gCheckSingleReminders);
}

void Form1::acknowledge(qint32 dueRow) { mainwindow::reminderHandling().TaskShowOK(scheduler::OccurrenceKey::row(dueRow)); }

void Form1::remindLater(qint32 dueRow, vb::VbDate to, bool eachStartup) {
    mainwindow::reminderHandling().RemindLaterAt(scheduler::OccurrenceKey::row(dueRow), to, eachStartup);
}

void Form1::noteAvailable() { storage::availability().noteAvailable(); }

void Form1::listDue(const QList<storage::OwedFact>& facts) {
    if (fillBlocked() || !gDatabaseOpen) return;
    // The lists show what is owed to the database in use (its key, as the fill reads them).
    const QString key = storage::ConnectedOwedFactsKey();
    QList<storage::OwedFact> shown;
    for (const storage::OwedFact& fact : facts)
        if (fact.identity == key) shown.append(fact);
    if (shown.isEmpty()) return;
    ErrTrap::topLevel(kProcedure, {}, [&] {
        for (const scheduler::OccurrenceRow& row : scheduler::OwedRowsOf(gDatabase, storage::owedFacts(), shown))
            RunShowAndLog(row, false);
        Populate(scheduler::TaskList::Show);
    });
}

void Form1::refillLists() { FillAll2(); }

// Each is news of its moment: none takes the place of another.
void Form1::tell(const QString& status, const QString& text) { showNotice({}, status, text); }
