#pragma once
// Reads the current row of a recordset on Tasks into a TaskRecord. The fields are looked up by
// name once, when the reader is made; each row then costs one value read per field.

#include "scheduler/TaskRecord.h"

#include "runtime/dao/Recordset.h"

#include <array>

namespace scheduler {

class TaskRecordReader {
public:
    /// A field that the recordset lacks reads as Null.
    explicit TaskRecordReader(const dao::Recordset& tasks);

    TaskRecord read() const;
    void readInto(TaskRecord& record) const;

    /// The names of the task fields, in the order of TaskRecord.
    static constexpr int kFieldCount = 41;

private:
    std::array<dao::Field, kFieldCount> fields_;
};

}  // namespace scheduler
