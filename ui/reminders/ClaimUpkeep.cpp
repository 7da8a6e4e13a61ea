// The minute's look after the claims on the due rows (the database session keeps them,
// app/DatabaseSession.h): the rows of copies that ended (and rows nobody held for a minute)
// taken into the due list, rows that came back after they were carried out let go, and rows
// that another copy closed meanwhile (acknowledged, postponed) taken off this copy's screen.

#include "ui/reminders/ReminderHandler.h"

#include "ui/main/Form1.h"
#include "ui/main/OccurrenceEntries.h"

#include "app/DatabaseSession.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"

namespace reminders {

void ReminderHandler::keepClaims() {
    forgetWhatIsOwedToAnotherFile();
    // Claims are kept in the file itself, while this copy can write it.
    if (gNotConnected || !storage::databaseWritableNow()) return;
    const std::optional<storage::ClaimsKept> kept = session::databaseSession().keepClaims(gForm1->dueEntries().rowIds());
    if (!kept) return;  // not due, or a later pass looks again
    // Rows another copy acknowledged or postponed go as they would here: popups and all.
    for (const qint32 id : kept->cameBack + kept->closed) {
        CloseRemindersOf(scheduler::OccurrenceKey::row(id));
        forget(scheduler::OccurrenceKey::row(id));
    }
    QList<qint32> unlisted;
    for (const qint32 id : kept->takenOver)
        if (!isListed(scheduler::OccurrenceKey::row(id))) unlisted.append(id);
    if (!unlisted.isEmpty()) gForm1->ListDueRows(unlisted);
}

}  // namespace reminders
