/*
 * Holds the records by unique pointer, so a record keeps its address while the vector grows or is
 * reordered. The list is told of a removal before the record is destroyed, and of a new order once
 * the records are in it.
 */
#include "runtime/controls/ReportRecords.h"

#include "runtime/controls/ReportList.h"
#include "runtime/vb/VbError.h"

namespace controls {

ReportRecord& ReportRecords::add() {
    records_.push_back(std::unique_ptr<ReportRecord>(new ReportRecord(&list_)));
    return *records_.back();
}

ReportRecord& ReportRecords::at(int index) const {
    if (index < 0 || index >= count()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return *records_[static_cast<size_t>(index)];
}

int ReportRecords::indexOf(const ReportRecord& record) const {
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].get() == &record) return static_cast<int>(i);
    }
    return -1;
}

void ReportRecords::removeAt(int index) {
    // Called for its range check alone: a bad index raises before the list or the vector is
    // touched.
    at(index);
    list_.recordRemoved(index);
    records_.erase(records_.begin() + index);
}

void ReportRecords::reorder(const std::vector<int>& order) {
    if (order.size() != records_.size()) vb::Raise(vb::err::kInvalidProcedureCall);
    // Equal sizes with no index repeated or out of range make a permutation. For 3 records {2, 0,
    // 1} passes, while {2, 2, 0} raises at the second 2.
    std::vector<char> taken(records_.size(), 0);
    for (const int index : order) {
        if (index < 0 || index >= count() || taken[static_cast<size_t>(index)]) vb::Raise(vb::err::kInvalidProcedureCall);
        taken[static_cast<size_t>(index)] = 1;
    }
    std::vector<std::unique_ptr<ReportRecord>> reordered;
    reordered.reserve(records_.size());
    for (const int index : order) reordered.push_back(std::move(records_[static_cast<size_t>(index)]));
    records_ = std::move(reordered);
    list_.recordsReordered(order);
}

void ReportRecords::removeAll() {
    list_.recordsRemoved();
    records_.clear();
}

}  // namespace controls
