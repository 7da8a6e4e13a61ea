// The due-reminder list and the history: their rows (RunShowAndLog), their reloads, the
// history's time filter, and what the pass changes in the lists.

#include "ui/main/Form1.h"

#include "ui/main/HistoryFilter.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/OccurrenceFill.h"
#include "ui/main/OccurrenceRows.h"
#include "ui/main/StoredPreviews.h"
#include "ui/main/TaskEntries.h"
#include "ui/main/TaskRows.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Settings.h"
#include "scheduler/DeferredReports.h"
#include "scheduler/OwedRecording.h"
#include "storage/DatabaseAvailability.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"

#include <QApplication>
#include <utility>

using mainwindow::ListFilter;

namespace {

ListFilter occurrenceFilter(bool log) {
    return log ? ListFilter{gLogFiltered, gLogFilterText} : ListFilter{gShowFiltered, gShowFilterText};
}

/// The busy pointer while the history fills, put back on every way out.
class BusyPointer {
public:
    explicit BusyPointer(bool shown) : shown_(shown) {
        if (shown_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyPointer() {
        if (shown_) QApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool shown_;
};

}  // namespace

void Form1::addOccurrence(bool log, const mainwindow::OccurrenceFields& fields, mainwindow::OddRows& odd) {
    mainwindow::AddOccurrence(log ? *historyEntries_ : *dueEntries_, fields, log, occurrenceFilter(log), odd);
}

void Form1::RunShowAndLog(const scheduler::OccurrenceRow& row, bool pLog) {
    ErrTrap::passOn("Form1.RunShowAndLog(ID,pLog)", ErrTrap::args(row.key.id, pLog), [&] {
        mainwindow::OddRows odd;
        addOccurrence(pLog, mainwindow::OccurrenceFieldsOf(row), odd);
        if (!pLog) reportedOddDueRows_ += odd.rowIds();
        // Reported once the check pass has ended: its transaction may still be open here.
        if (odd.count() > 0)
            scheduler::DeferredReports::reportAfterPass([odd, table = mainwindow::OccurrenceTable(pLog)]() mutable {
                odd.reportOnce("Form1.RunShowAndLog(Table,FirstOddRowID,OddRows)", table);
            });
    });
}

void Form1::UpdateTasksShowAndLogList(bool pLog) {
    ErrTrap::passOn("Form1.UpdateTasksShowAndLogList(pLog)", ErrTrap::args(pLog), [&] {
        controls::ReportList& list = pLog ? *repTasksLog : *repTasksShow;
        bool& waits = pLog ? readsWaiting_.history : readsWaiting_.dueList;
        // The history reads only what its filter shows, from the filter's first moment on.
        const std::optional<vb::VbDate> from =
            pLog ? mainwindow::HistoryFilterStart(gHistoryShowMode, vb::Now(), gFirstDayOfWeek) : std::nullopt;
        // The user's place in the list stays where its rows come back.
        const controls::ReportList::Place place = list.place();
        mainwindow::OddRows odd;
        // A file that another program holds refuses the read before the list lets go of a row:
        // the list shows what it showed until the file is free.
        waits = false;
        const bool read = storage::readUnlessHeld([&] {
            const BusyPointer busy(pLog);
            list.removeAll();
            if (!pLog) reportedOddDueRows_.clear();
            mainwindow::FillOccurrences(pLog ? *historyEntries_ : *dueEntries_, gDatabase, pLog, from,
                                        occurrenceFilter(pLog), odd);
            if (!pLog) reportedOddDueRows_ = odd.rowIds();
            // What was carried out while the file could not be written shows as if recorded; a
            // due row the user answered meanwhile shows as its owed fact says.
            if (!storage::owedFacts().isEmpty()) {
                const QString key = storage::ConnectedOwedFactsKey();
                if (!pLog)
                    for (const qint32 answered : scheduler::AnsweredDueRows(gDatabase, storage::owedFacts(), key))
                        if (const std::optional<int> entry = dueEntries_->find(scheduler::OccurrenceKey::row(answered)))
                            list.removeEntry(*entry);
                for (const scheduler::OccurrenceRow& owed : scheduler::OwedRows(gDatabase, storage::owedFacts(), key, !pLog))
                    RunShowAndLog(owed, pLog);
            }
        });
        if (!read) {
            waits = true;
            return;
        }
        if (pLog) historyPreviews_->setFrom(from);
        list.populate();
        list.returnTo(place);
        odd.reportOnce("Form1.UpdateTasksShowAndLogList(Table,FirstOddRowID,OddRows)", mainwindow::OccurrenceTable(pLog));
    });
}

void Form1::readWhatWaited() {
    if (!readsWaiting_.any() || fillBlocked()) return;
    const storage::DatabaseAvailability& availability = storage::availability();
    // A read that meets the file held again waits again, and what comes after it waits on.
    const mainwindow::ReadsWaiting waited = std::exchange(readsWaiting_, {});
    const auto readAgain = [&](bool waits, bool& waitsOn, const auto& read) {
        if (!waits) return;
        if (availability.mayRead()) read();
        else waitsOn = true;
    };
    readAgain(waited.dueList, readsWaiting_.dueList, [&] { UpdateTasksShowAndLogList(false); });
    readAgain(waited.taskLists, readsWaiting_.taskLists, [&] { FillTasks(); });
    readAgain(waited.history, readsWaiting_.history, [&] { UpdateTasksShowAndLogList(true); });
    if (!waited.search) return;
    if (availability.mayRead()) runWaitingSearch(*waited.search);
    else readsWaiting_.search = waited.search;
}

void Form1::ListDueRows(const QList<qint32>& ids) {
    ErrTrap::passOn("Form1.ListDueRows(IDs)", ErrTrap::args(int(ids.size())), [&] {
        mainwindow::OddRows odd;
        mainwindow::OccurrenceFields fields;
        const QString sql = QStringLiteral("SELECT ") + mainwindow::kOccurrenceColumns +
                            QStringLiteral(" FROM TasksShow WHERE ID = ?");
        for (const qint32 id : ids) {
            dao::Recordset rows = gDatabase.OpenRecordset(sql, dao::dbOpenForwardOnly, {vb::Variant(id)});
            if (!rows.Eof()) {
                mainwindow::OccurrenceReader(rows).readInto(fields);
                addOccurrence(false, fields, odd);
            }
            rows.Close();
        }
        repTasksShow->populate();
        reportedOddDueRows_ += odd.rowIds();
        odd.reportOnce("Form1.ListDueRows(Table,FirstOddRowID,OddRows)", mainwindow::OccurrenceTable(false));
    });
}

void Form1::TasksShowLog(qint16 pMode) {
    ErrTrap::passOn("Form1.TasksShowLog(pMode)", ErrTrap::args(pMode), [&] {
        gHistoryShowMode = pMode;
        // Not connected: nothing to read; read-only access: the lists stay empty. The choice holds.
        if (!fillBlocked()) UpdateTasksShowAndLogList(true);
        // "All" lasts for this run only; the next start applies the last filter saved.
        if (pMode > 0)
            vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection,
                            QStringLiteral("HistoryShowMode"), QString::number(pMode));
    });
}

void Form1::setNextOccurrence(qint32 taskId, const QString& caption, vb::VbDate date) {
    if (const std::optional<int> entry = regularEntries_->findTask(taskId)) {
        regularEntries_->setNextOccurrence(*entry, caption, date);
        repTasksRegular->entryChanged(*entry);
    }
}

void Form1::removeTaskRows(scheduler::TaskList which, qint32 taskId) {
    if (const std::optional<int> entry = taskEntries(which).findTask(taskId)) list(which)->removeEntry(*entry);
}

void Form1::Populate(scheduler::TaskList which) { list(which)->populate(); }
