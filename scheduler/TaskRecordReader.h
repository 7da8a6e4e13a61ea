#pragma once
// Reads the current row of a recordset on Tasks into a TaskRecord. The fields are looked up by
// name once, when the reader is made; each row is then read in one call.

#include "scheduler/TaskRecord.h"

#include "runtime/dao/Recordset.h"

#include <utility>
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
    /// The fields the recordset has, by slot, with their columns; the slots of those it lacks.
    /// A row then costs only its own columns (a read of a few columns of a long list).
    std::vector<std::pair<int, int>> present_;
    std::vector<int> absent_;
    /// The current row's values, kept between rows so that reading one allocates nothing.
    mutable std::vector<vb::Variant> values_;
};

}  // namespace scheduler
