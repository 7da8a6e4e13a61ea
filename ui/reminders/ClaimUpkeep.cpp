// The minute's look after the claims on the due rows (storage/DueClaims.h): this copy's claims
// renewed while another copy watches them, the rows of copies that ended (and rows nobody
// held for a minute) taken into the due list, and rows that came back after they were carried
// out let go. A look at rest writes nothing.

#include "ui/reminders/ReminderHandler.h"

#include "ui/main/Form1.h"
#include "ui/main/OccurrenceEntries.h"

#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"

namespace reminders {

void ReminderHandler::keepClaims() {
    forgetWhatIsOwedToAnotherFile();
    // Claims are kept in the file itself, while this copy can write it.
    if (gNotConnected || !gDatabaseOpen || gDatabase.isNothing() || !storage::databaseWritableNow()) return;
    const QList<qint32> listed = gForm1->dueEntries().rowIds();
    const qint64 nowMs = vb::clock().monotonicMs();
    if (!claims_.upkeepDue(listed, nowMs) || !storage::availability().mayTryAt(vb::Now())) return;
    storage::ClaimsKept kept;
    if (!storage::availability().attempt(
            [&] { kept = claims_.keepUp(gWorkspace, gDatabase, listed, vb::clock().utcNow(), nowMs); }))
        return;  // a later pass looks again
    for (const qint32 id : kept.cameBack) {
        CloseRemindersOf(scheduler::OccurrenceKey::row(id));
        forget(scheduler::OccurrenceKey::row(id));
    }
    QList<qint32> unlisted;
    for (const qint32 id : kept.takenOver)
        if (!isListed(scheduler::OccurrenceKey::row(id))) unlisted.append(id);
    if (!unlisted.isEmpty()) gForm1->ListDueRows(unlisted);
}

}  // namespace reminders
