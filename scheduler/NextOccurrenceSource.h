#pragma once
// What gives the repeating list's next-occurrence text when the check pass records a task:
// by default the next-occurrence search (mCheckTasks::NextPoint2). A test installs its own in
// the registry (registry::Scoped<scheduler::NextOccurrenceSource>) to make it fail or answer
// a fixed text.

#include "scheduler/TaskRecord.h"

#include "runtime/vb/VbDate.h"

#include <QString>

namespace scheduler {

class NextOccurrenceSource {
public:
    virtual ~NextOccurrenceSource() = default;
    /// The next occurrence of `task` as the repeating list shows it; its date in ReturnAsDate.
    virtual QString nextOccurrence(const TaskRecord& task, vb::VbDate& ReturnAsDate);
};

/// The installed source, else the next-occurrence search.
NextOccurrenceSource& nextOccurrenceSource();

}  // namespace scheduler
