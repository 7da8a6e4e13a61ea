#pragma once
// The changes a check pass makes to the main window's lists, held in their order: the pass
// records into one of its own until its transaction has been committed, so that the lists never
// show a row that a rollback took out of the database, and then hands them on at once (to the
// database session, which passes them to the window in one signal).

#include "scheduler/TaskLists.h"

#include <QList>
#include <QString>

namespace scheduler {

class ListChanges final : public TaskLists {
public:
    /// One change; the members its kind names are set.
    struct Change {
        enum Kind { AddRow, SetNext, RemoveRows } kind;
        OccurrenceRow row = {};
        bool log = false;
        qint32 taskId = 0;
        QString text = {};
        vb::VbDate date = {};
        TaskList list = TaskList::Show;
    };

    void RunShowAndLog(const OccurrenceRow& row, bool pLog) override {
        Change change{Change::AddRow};
        change.row = row;
        change.log = pLog;
        changes_.append(change);
    }
    void setNextOccurrence(qint32 taskId, const QString& text, vb::VbDate date) override {
        Change change{Change::SetNext};
        change.taskId = taskId;
        change.text = text;
        change.date = date;
        changes_.append(change);
    }
    void removeTaskRows(TaskList list, qint32 taskId) override {
        Change change{Change::RemoveRows};
        change.list = list;
        change.taskId = taskId;
        changes_.append(change);
    }
    void Populate(TaskList list) override { populate_[int(list)] = true; }

    /// Marks the state to return to with rollbackTo (a task's own savepoint).
    qsizetype mark() const { return changes_.size(); }
    void rollbackTo(qsizetype mark) { changes_.resize(mark); }

    /// The changes in their order, and whether a list is to be repopulated after them.
    const QList<Change>& changes() const { return changes_; }
    bool populates(TaskList list) const { return populate_[int(list)]; }
    bool isEmpty() const {
        return changes_.isEmpty() && !populate_[0] && !populate_[1] && !populate_[2] && !populate_[3];
    }

    /// Hands every change to `target` in order, then asks it to repopulate each list that was
    /// asked to be, once.
    void replayOn(TaskLists& target) const {
        for (const Change& c : changes_) {
            switch (c.kind) {
            case Change::AddRow: target.RunShowAndLog(c.row, c.log); break;
            case Change::SetNext: target.setNextOccurrence(c.taskId, c.text, c.date); break;
            case Change::RemoveRows: target.removeTaskRows(c.list, c.taskId); break;
            }
        }
        for (int list = 0; list < 4; ++list)
            if (populate_[list]) target.Populate(TaskList(list));
    }
    void clear() {
        changes_.clear();
        for (bool& p : populate_) p = false;
    }

private:
    QList<Change> changes_;
    bool populate_[4] = {false, false, false, false};
};

}  // namespace scheduler
