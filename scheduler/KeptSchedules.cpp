#include "scheduler/KeptSchedules.h"

#include "scheduler/TaskIsolation.h"
#include "scheduler/TaskRecordReader.h"

#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"

#include <algorithm>

namespace scheduler {

namespace {

constexpr qint64 kSecondsPerMinute = 60;

qint64 serialMinute(vb::VbDate d) { return d.serialSeconds() / kSecondsPerMinute; }

// The heap's order: the earliest minute on top.
constexpr auto later = [](const auto& a, const auto& b) { return a.minute > b.minute; };

// What the due tests read of a task, and nothing else.
const QString kActiveSchedulesSql = QStringLiteral(
    "SELECT ID, Type, Line, Minutes, Time, Day, PlannedOptions, BeforeType, BeforeValue, "
    "SpecifiedTime, Interval, StartTime, EndTime, LastTime FROM Tasks WHERE ") + kActiveTasksCondition;
const QString kAnyDoneSql = QStringLiteral("SELECT ID FROM Tasks WHERE Done <> 0 LIMIT 1");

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

bool DatabaseSchedules::isCurrent(const dao::Database& database, vb::VbDate minute) const {
    return current_ && sameConnection(connection_, database.connection()) && minute >= lastMinute_ &&
           firstDayOfWeek_ == gFirstDayOfWeek && taskWrites_ == database.TableChanges(u"Tasks") &&
           dataVersion_ == database.DataVersion();
}

void DatabaseSchedules::read(const dao::Database& database, vb::VbDate minute) {
    kept_.clear();
    // Marks first: a change while reading makes the next pass read again.
    connection_ = database.connection();
    taskWrites_ = database.TableChanges(u"Tasks");
    dataVersion_ = database.DataVersion();
    firstDayOfWeek_ = gFirstDayOfWeek;
    dao::Recordset schedules = database.OpenRecordset(kActiveSchedulesSql, dao::dbOpenSnapshot);
    anyActive_ = !schedules.Eof();
    const TaskRecordReader reader(schedules);
    TaskRecord schedule;
    for (; !schedules.Eof(); schedules.MoveNext()) {
        reader.readInto(schedule);
        kept_.keep(schedule, minute);
    }
    schedules.Close();
    dao::Recordset done = database.OpenRecordset(kAnyDoneSql, dao::dbOpenSnapshot);
    doneRows_ = !done.Eof();
    done.Close();
    current_ = true;
}

QList<qint32> DatabaseSchedules::tasksToTest(const dao::Database& database, vb::VbDate minute) {
    minute = minute.toMinute();
    if (!isCurrent(database, minute)) read(database, minute);
    lastMinute_ = minute;
    return kept_.takeDueBy(minute);
}

void DatabaseSchedules::keepAfterTest(const TaskRecord& schedule, vb::VbDate minute) {
    kept_.keep(schedule, vb::VbDate::fromSerialSeconds(minute.toMinute().serialSeconds() + kSecondsPerMinute));
}

void DatabaseSchedules::ownWritesCommitted(const dao::Database& database) {
    taskWrites_ = database.TableChanges(u"Tasks");
    doneRows_ = false;  // the pass deleted what it and others had marked
}

DatabaseSchedules& passSchedules() {
    static DatabaseSchedules schedules;
    return schedules;
}

}  // namespace scheduler
