/*
 * Each override only appends its arguments to a public list, so a test runs a pass and then reads
 * what was asked. Each kind of call has its own list, which keeps the order within a kind but not
 * between kinds.
 */
#pragma once
// A stand-in for the main window's lists that records what the scheduler asked of it.

#include "scheduler/TaskLists.h"

#include <QList>
#include <QString>

namespace schedtest {

class RecordingTaskLists : public scheduler::TaskLists {
public:
    struct Added {
        scheduler::OccurrenceRow row;
        bool log;
    };
    struct NextText {
        qint32 taskId;
        QString text;
        vb::VbDate date;
    };
    struct Removed {
        scheduler::TaskList list;
        qint32 taskId;
    };

    QList<Added> added;
    QList<NextText> nextTexts;
    QList<Removed> removed;
    QList<scheduler::TaskList> populated;

    void RunShowAndLog(const scheduler::OccurrenceRow& row, bool pLog) override { added.append({row, pLog}); }
    void setNextOccurrence(qint32 taskId, const QString& text, vb::VbDate date) override {
        nextTexts.append({taskId, text, date});
    }
    void removeTaskRows(scheduler::TaskList list, qint32 taskId) override { removed.append({list, taskId}); }
    void Populate(scheduler::TaskList list) override { populated.append(list); }

    // One recorded call of any kind makes this false, and it stays so until the lists are emptied.
    bool untouched() const { return added.isEmpty() && nextTexts.isEmpty() && removed.isEmpty() && populated.isEmpty(); }
};

}  // namespace schedtest
