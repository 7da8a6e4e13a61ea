#pragma once
// The user's answer (OK, Remind Later) to a due reminder whose row the database holds, given
// while its file cannot be written: kept as an owed fact of that row's occurrence, carrying the
// answer (storage/OwedFacts.h). The popup closes and the reminder leaves the due list as after
// any answer; the lists show the fact instead of the row until the file can be written. Then
// the recording of the owed facts finds the occurrence in the history already and applies the
// answer to its due row, once (scheduler/OwedRecording.h, app/OwedFactsWork.h): no second row.

#include "runtime/dao/Database.h"
#include "runtime/vb/VbDate.h"
#include "storage/OwedFacts.h"

namespace scheduler {

/// The database an answer is owed to: its key (storage::OwedFactsKey), its path and its file
/// there, as each owed fact notes them.
struct AnsweredDatabase {
    QString key;
    QString path;
    QString file;
};

/// The database connected now (gDatabase at gDatabasePath).
AnsweredDatabase ConnectedAnsweredDatabase();

/// Keeps `action` (with `laterTo` and `laterEachStartup` for Later) for the occurrence of the
/// due row `dueRowId` of `database`, owed to `owner`. False, and nothing kept, when the due list
/// no longer holds the row (answered or put off elsewhere).
bool OweAnswer(const dao::Database& database, storage::OwedFacts& facts, const AnsweredDatabase& owner,
               qint32 dueRowId, storage::OwedAction action, vb::VbDate laterTo = {}, bool laterEachStartup = false);

/// True while an answer given to a reminder of the database of `key` (OK, Remind Later) is kept,
/// not yet written into it.
bool KeepsAnswers(const storage::OwedFacts& facts, const QString& key);

}  // namespace scheduler
