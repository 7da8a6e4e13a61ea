#pragma once
// The scheduler's hosts as functions, installed in the registry for a test's scope.

#include "scheduler/LeftOutTaskReporter.h"
#include "scheduler/NextOccurrenceSource.h"

#include "runtime/registry/Registry.h"

#include <functional>
#include <utility>

namespace schedtest {

/// Answers next-occurrence texts through a function for its lifetime.
class NextOccurrenceFrom final : public scheduler::NextOccurrenceSource {
public:
    using Function = std::function<QString(const scheduler::TaskRecord& task, vb::VbDate& ReturnAsDate)>;
    explicit NextOccurrenceFrom(Function function) : function_(std::move(function)) {}
    QString nextOccurrence(const scheduler::TaskRecord& task, vb::VbDate& ReturnAsDate) override {
        return function_(task, ReturnAsDate);
    }

private:
    Function function_;
    registry::Scoped<scheduler::NextOccurrenceSource> installed_{*this};
};

/// Hands the tasks a pass leaves out to a function instead of the error report, for its
/// lifetime.
class LeftOutTasksTo final : public scheduler::LeftOutTaskReporter {
public:
    using Function = std::function<void(qint32 taskId, std::exception_ptr error)>;
    explicit LeftOutTasksTo(Function function) : function_(std::move(function)) {}
    void checkPassLeftOut(qint32 taskId, std::exception_ptr error) override { function_(taskId, error); }
    void catchUpLeftOut(qint32 taskId, std::exception_ptr error) override { function_(taskId, error); }

private:
    Function function_;
    registry::Scoped<scheduler::LeftOutTaskReporter> installed_{*this};
};

}  // namespace schedtest
