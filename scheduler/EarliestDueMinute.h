#pragma once
// When the check pass must look at a task again: the first check minute at which its due test
// can come due or end its schedule. The pass tests a task only from that minute on, and the
// due test stays the judge of what fires; so this minute may be early, never late.

#include "scheduler/TaskRecord.h"

#include "runtime/vb/VbDate.h"

namespace scheduler {

/// The first check minute at or after `from` (cut to the minute) at which the due test of
/// `task` may find an occurrence or the end of its schedule; the zero date when it never can.
///   - repeating kinds: the next reminder (the next-occurrence search, which the due test
///     agrees with), or the first minute past the schedule's end, whichever comes first;
///   - one-time kinds: the minute the reminder falls due, or, with a lead in months, a minute
///     early enough for every month rule of the due test;
///   - a task whose values cannot be worked out: `from` itself, so the due test judges (and
///     reports) it every minute.
vb::VbDate EarliestDueMinute(const TaskRecord& task, vb::VbDate from);

}  // namespace scheduler
