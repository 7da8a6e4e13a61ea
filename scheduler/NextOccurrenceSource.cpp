/*
 * The default source passes the task straight to mCheckTasks::NextPoint2, which fills the caller's
 * date through the reference; the registry receives a factory for it.
 */
#include "scheduler/NextOccurrenceSource.h"

#include "scheduler/mCheckTasksNext.h"

#include "runtime/registry/Registry.h"

namespace scheduler {

QString NextOccurrenceSource::nextOccurrence(const TaskRecord& task, vb::VbDate& ReturnAsDate) {
    return mCheckTasks::NextPoint2(task, ReturnAsDate);
}

NextOccurrenceSource& nextOccurrenceSource() {
    return registry::get<NextOccurrenceSource>([] { return std::make_shared<NextOccurrenceSource>(); });
}

}  // namespace scheduler
