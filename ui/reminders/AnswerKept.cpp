// An answer to a due reminder given while the task database cannot be written: kept until it
// can be, so that every popup answers.

#include "ui/reminders/ReminderHandler.h"

#include "ui/main/mMainWindow.h"

#include "runtime/vb/VbError.h"
#include "scheduler/OwedAnswer.h"
#include "storage/DatabaseAvailability.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace reminders {

namespace {

/// Whether `error` says the file cannot be written; what it says of the file is noted.
bool foundNotWritable(const vb::VbError& error) {
    return storage::availability().noteError(error) &&
           storage::availability().state() == storage::Availability::NotWritable;
}

}  // namespace

void ReminderHandler::answer(const scheduler::OccurrenceKey& key, const std::function<void()>& write,
                             storage::OwedAction action, vb::VbDate laterTo, bool eachStartup) {
    // An owed reminder keeps its answer with its fact; the read-only access mode writes nothing
    // and keeps nothing.
    if (key.isOwed() || gAccessReadOnly) {
        write();
        return;
    }
    if (storage::databaseWritableNow()) {
        try {
            write();
            return;
        } catch (const vb::VbError& error) {
            if (!foundNotWritable(error)) throw;
        }
    }
    // A row gone meanwhile was answered elsewhere: nothing is kept, and it leaves the list too.
    if (!scheduler::OweAnswer(gDatabase, storage::owedFacts(), scheduler::ConnectedAnsweredDatabase(), *key.rowId(),
                              action, laterTo, eachStartup))
        return;
    if (answerKeptTold_) return;
    answerKeptTold_ = true;
    mMain::DisplayBalloon(lggDatabaseNotWritableTitle, lggOwedAnswerKept.arg(gDatabasePath), 2,
                          storage::NoticeKey::answersKept());
}

void ReminderHandler::takeBackAnswersKept() {
    // The notice says the file cannot be written and the answers wait: it stands until both are
    // over, and an answer kept in a later spell is told again.
    if (!answerKeptTold_ || !storage::databaseWritableNow() ||
        scheduler::KeepsAnswers(storage::owedFacts(), storage::ConnectedOwedFactsKey()))
        return;
    answerKeptTold_ = false;
    mMain::TakeBackNotice(storage::NoticeKey::answersKept());
}

}  // namespace reminders
