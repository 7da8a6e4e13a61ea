#pragma once
// Reads the current row of a recordset on Tasks into a TaskRecord. The fields are looked up by
// name once, when the reader is made; each row is then read in one call.

#include "scheduler/TaskRecord.h"

#include "runtime/dao/Recordset.h"

#include <array>
#include <vector>

namespace scheduler {

class TaskRecordReader {
public:
    /// A field that the recordset lacks reads as Null.
    explicit TaskRecordReader(const dao::Recordset& tasks);

    TaskRecord read() const;
    void readInto(TaskRecord& record) const;
    /// The same, reading the whole row into `row` first: the recordset's other columns stay
    /// there for the caller (the task's own are moved out).
    void readInto(TaskRecord& record, std::vector<vb::Variant>& row) const;

    /// The names of the task fields, in the order of TaskRecord.
    static constexpr int kFieldCount = 41;

private:
    dao::Recordset rows_;
    /// Each field's column in the recordset, -1 where it lacks the field.
    std::array<int, kFieldCount> columns_{};
    /// The current row's values, kept between rows so that reading one allocates nothing.
    mutable std::vector<vb::Variant> values_;
};

}  // namespace scheduler
