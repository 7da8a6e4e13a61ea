#pragma once
// The records of a report list in record order (the order they were added), hidden ones
// included. This is the collection the program walks; the displayed rows are another
// (ReportList::rowCount() and friends).
//
// Contract:
// - add() appends a new, visible, empty record and returns it; it gets a row at the next
//   ReportList::populate().
// - removeAt(i) and removeAll() destroy records at once and take their rows out of the list at
//   once (the rows after a removed one move up by one); nothing else about the rows changes
//   until the next populate().
// - Indices outside 0..count()-1 raise run-time error 9.

#include "runtime/controls/ReportRecord.h"

#include <memory>
#include <vector>

namespace controls {

class ReportRecords {
public:
    class Iterator {
    public:
        using Inner = std::vector<std::unique_ptr<ReportRecord>>::const_iterator;
        explicit Iterator(Inner inner) : inner_(inner) {}
        ReportRecord& operator*() const { return **inner_; }
        Iterator& operator++() {
            ++inner_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return inner_ != other.inner_; }

    private:
        Inner inner_;
    };

    explicit ReportRecords(ReportList& list) : list_(list) {}
    ReportRecords(const ReportRecords&) = delete;
    ReportRecords& operator=(const ReportRecords&) = delete;

    ReportRecord& add();
    int count() const { return static_cast<int>(records_.size()); }
    ReportRecord& at(int index) const;
    /// The record's index in record order, -1 when it is not in this collection.
    int indexOf(const ReportRecord& record) const;
    void removeAt(int index);
    void removeAll();
    /// Puts the records in another order: the record at index order[i] becomes the i-th. A
    /// list filled in another order than its records keep (as read from storage) is put in
    /// order so. `order` must hold every index once (run-time error 5 otherwise, nothing
    /// moved). The rows change only at the next populate().
    void reorder(const std::vector<int>& order);
    /// Reserves room for `count` records (speeds up a large fill).
    void reserve(int count) { records_.reserve(static_cast<size_t>(count)); }

    Iterator begin() const { return Iterator(records_.begin()); }
    Iterator end() const { return Iterator(records_.end()); }

private:
    ReportList& list_;
    std::vector<std::unique_ptr<ReportRecord>> records_;
};

}  // namespace controls
