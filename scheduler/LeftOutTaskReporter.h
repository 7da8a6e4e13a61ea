#pragma once
// Who is told of a task that a pass left out because its row cannot be tested, searched or
// recorded: by default the program's error report. The pass tells it only after its
// transaction has ended (scheduler/DeferredReports.h). A test installs its own in the registry
// (registry::Scoped<scheduler::LeftOutTaskReporter>).

#include <QtGlobal>
#include <exception>

namespace scheduler {

class LeftOutTaskReporter {
public:
    virtual ~LeftOutTaskReporter() = default;
    /// A task the check pass left out: once per task, until it tests cleanly again.
    virtual void checkPassLeftOut(qint32 taskId, std::exception_ptr error);
    /// A task the start-up catch-up left out.
    virtual void catchUpLeftOut(qint32 taskId, std::exception_ptr error);
};

/// The installed reporter, else the program's error report.
LeftOutTaskReporter& leftOutTaskReporter();

}  // namespace scheduler
