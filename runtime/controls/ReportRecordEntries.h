#pragma once
// A list's own records as the entries it shows: entry i is the record at index i, shown while
// it is visible, named by its tag across a refill; its cells are its items, drawn as the cell
// style hook decides.

#include "runtime/controls/ReportEntries.h"

#include <functional>

namespace controls {

class ReportRecord;
class ReportRecords;

using ReportCellStyleHook =
    std::function<void(const ReportRecord& record, int itemIndex, ReportCellStyle& style)>;

class ReportRecordEntries final : public ReportEntries {
public:
    explicit ReportRecordEntries(ReportRecords& records) : records_(records) {}

    void setStyleHook(ReportCellStyleHook hook) { styleHook_ = std::move(hook); }

    int count() const override;
    bool isShown(int entry) const override;
    void setShown(int entry, bool shown) override;
    void removeAll() override;
    /// The records after it move down by one.
    void remove(int entry) override;
    qint64 keyOf(int entry) const override;
    ReportCell cellOf(int entry, int itemIndex) const override;
    ReportSortKey sortKeyOf(int entry, int itemIndex) const override;
    bool toggleCheck(int entry, int itemIndex) override;

private:
    ReportRecords& records_;
    ReportCellStyleHook styleHook_;
};

}  // namespace controls
