/*
 * Each report rethrows the stored exception inside ErrTrap::topLevel, so the trap meets it as an
 * error raised under the procedure named there; leftOutTaskReporter gives the registry a factory
 * for the default instance.
 */
#include "scheduler/LeftOutTaskReporter.h"

#include "core/ErrTrap.h"
#include "runtime/registry/Registry.h"

namespace scheduler {

void LeftOutTaskReporter::checkPassLeftOut(qint32, std::exception_ptr error) {
    ErrTrap::topLevel("mCheckTasks.CheckAllTasks", {}, [&]() -> bool { std::rethrow_exception(error); });
}

void LeftOutTaskReporter::catchUpLeftOut(qint32 taskId, std::exception_ptr error) {
    ErrTrap::topLevel("mCheckTasks.CheckMissedTasks", ErrTrap::args(taskId),
                      [&] { std::rethrow_exception(error); });
}

LeftOutTaskReporter& leftOutTaskReporter() {
    return registry::get<LeftOutTaskReporter>([] { return std::make_shared<LeftOutTaskReporter>(); });
}

}  // namespace scheduler
