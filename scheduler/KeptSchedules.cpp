#include "scheduler/KeptSchedules.h"

#include "scheduler/TaskIdList.h"
#include "scheduler/TaskRecordReader.h"

#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "storage/TaskQueries.h"

#include <algorithm>

namespace scheduler {

namespace {

constexpr qint64 kSecondsPerMinute = 60;

qint64 serialMinute(vb::VbDate d) { return d.serialSeconds() / kSecondsPerMinute; }

// The heap's order: the earliest minute on top.
constexpr auto later = [](const auto& a, const auto& b) { return a.minute > b.minute; };

const QString kAnyDoneSql = QStringLiteral("SELECT ID FROM Tasks WHERE Done <> 0 LIMIT 1");
// The changed tasks as they are now, active or not, with what the pass's end needs; Active
// and Done judged by SQL as the whole read and the pass's deletion judge them.
const QString kChangedSchedulesSql = QStringLiteral("SELECT ") + storage::schema::kScheduleColumns + QStringLiteral(", (") +
                                     storage::schema::kActiveTasksCondition + QStringLiteral(") AS Active, (Done <> 0) AS Done FROM Tasks WHERE ") +
                                     kIdInListCondition;
const QString kTasks = QStringLiteral("Tasks");

bool isTrue(const vb::Variant& value) { return !value.isNull() && value.toBool(); }

bool sameConnection(const std::weak_ptr<void>& kept, const std::shared_ptr<void>& current) {
    return !kept.expired() && !kept.owner_before(current) && !current.owner_before(kept);
}

}  // namespace

KeptSchedules::KeptSchedules(EarliestMinute earliest) : earliest_(std::move(earliest)) {}

void KeptSchedules::keep(const TaskRecord& task, vb::VbDate from) {
    const vb::VbDate minute = earliest_(task, from);
    if (minute.isZero()) return;
    heap_.push_back({serialMinute(minute), task.ID});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

QList<qint32> KeptSchedules::takeDueBy(vb::VbDate minute) {
    const qint64 limit = serialMinute(minute);
    QList<qint32> due;
    while (!heap_.empty() && heap_.front().minute <= limit) {
        due.append(heap_.front().id);
        std::pop_heap(heap_.begin(), heap_.end(), later);
        heap_.pop_back();
    }
    std::sort(due.begin(), due.end());
    return due;
}

void KeptSchedules::drop(const std::vector<qint64>& ids) {
    const auto dropped = [&](const Entry& entry) { return std::binary_search(ids.begin(), ids.end(), qint64(entry.id)); };
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), dropped), heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), later);
}

bool DatabaseSchedules::isCurrent(const dao::Database& database, vb::VbDate minute) const {
    return current_ && sameConnection(connection_, database.connection()) && minute >= lastMinute_ &&
           firstDayOfWeek_ == gFirstDayOfWeek && dataVersion_ == database.DataVersion();
}

void DatabaseSchedules::noteChangesSeen(const dao::Database& database) {
    taskWrites_ = database.TableChanges(kTasks);
    changedTasks_ = database.RowChangesMark(kTasks);
}

void DatabaseSchedules::read(const dao::Database& database, vb::VbDate minute) {
    // Marks first: a change while reading makes the next pass read again. They and the tasks
    // read replace what is kept only once the whole read has succeeded.
    const quint64 taskWrites = database.TableChanges(kTasks);
    dao::RowChangeMark changedTasks = database.RowChangesMark(kTasks);
    const qint64 dataVersion = database.DataVersion();
    KeptSchedules kept;
    dao::Recordset schedules = database.OpenRecordset(storage::schema::kActiveSchedulesSql, dao::dbOpenForwardOnly);
    const bool anyActive = !schedules.Eof();
    const TaskRecordReader reader(schedules);
    TaskRecord schedule;
    for (; !schedules.Eof(); schedules.MoveNext()) {
        reader.readInto(schedule);
        kept.keep(schedule, minute);
    }
    schedules.Close();
    doneRows_ = storage::schema::anyRow(database, kAnyDoneSql);
    kept_ = std::move(kept);
    anyActive_ = anyActive;
    connection_ = database.connection();
    taskWrites_ = taskWrites;
    changedTasks_ = std::move(changedTasks);
    dataVersion_ = dataVersion;
    firstDayOfWeek_ = gFirstDayOfWeek;
}

bool DatabaseSchedules::readChangedTasks(const dao::Database& database, vb::VbDate minute) {
    const quint64 taskWrites = database.TableChanges(kTasks);
    if (taskWrites == taskWrites_) return true;  // not a statement wrote Tasks
    const std::optional<std::vector<qint64>> changed = database.RowsChangedSince(changedTasks_);
    if (!changed) return false;
    dao::RowChangeMark changedTasks = database.RowChangesMark(kTasks);
    if (changed->empty()) {
        taskWrites_ = taskWrites;
        changedTasks_ = std::move(changedTasks);
        return true;
    }
    // The changed tasks are read before the kept ones are dropped: a read that fails leaves
    // them kept as they were, and the marks where they were.
    std::vector<TaskRecord> active;
    bool doneFound = false;
    dao::Recordset rows =
        database.OpenRecordset(kChangedSchedulesSql, dao::dbOpenForwardOnly, {vb::Variant(TaskIdList(*changed))});
    const TaskRecordReader reader(rows);
    TaskRecord schedule;
    for (; !rows.Eof(); rows.MoveNext()) {
        reader.readInto(schedule);
        if (isTrue(schedule.Active)) active.push_back(schedule);
        if (isTrue(schedule.Done)) doneFound = true;
    }
    rows.Close();
    // A task made inactive or deleted may have been the last active one.
    const bool anyActive = !active.empty() || (anyActive_ && storage::schema::anyActiveTask(database));
    kept_.drop(*changed);
    for (const TaskRecord& task : active) kept_.keep(task, minute);
    doneRows_ = doneRows_ || doneFound;
    anyActive_ = anyActive;
    taskWrites_ = taskWrites;
    changedTasks_ = std::move(changedTasks);
    return true;
}

QList<qint32> DatabaseSchedules::tasksToTest(const dao::Database& database, vb::VbDate minute) {
    minute = minute.toMinute();
    // Not current until a read has completed: one that fails leaves them to be read again.
    const bool wasCurrent = isCurrent(database, minute);
    current_ = false;
    if (!wasCurrent || !readChangedTasks(database, minute)) read(database, minute);
    current_ = true;
    lastMinute_ = minute;
    return kept_.takeDueBy(minute);
}

void DatabaseSchedules::keepAfterTest(const TaskRecord& schedule, vb::VbDate minute) {
    kept_.keep(schedule, vb::VbDate::fromSerialSeconds(minute.toMinute().serialSeconds() + kSecondsPerMinute));
}

void DatabaseSchedules::ownWritesCommitted(const dao::Database& database) {
    noteChangesSeen(database);
    doneRows_ = false;  // the pass deleted what it and others had marked
}

DatabaseSchedules& passSchedules() {
    static DatabaseSchedules schedules;
    return schedules;
}

}  // namespace scheduler
