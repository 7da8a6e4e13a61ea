#include "runtime/controls/ReportRecord.h"

#include "runtime/controls/ReportList.h"
#include "runtime/vb/VbError.h"

namespace controls {

ReportItem& ReportRecord::addItem(const vb::Variant& value) {
    items_.emplace_back(value);
    return items_.back();
}

const ReportItem& ReportRecord::item(int index) const {
    if (index < 0 || index >= itemCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return items_[static_cast<size_t>(index)];
}

ReportItem& ReportRecord::item(int index) {
    const ReportItem& found = static_cast<const ReportRecord&>(*this).item(index);
    if (owner_ && row_ >= 0) owner_->repaintRows();
    return const_cast<ReportItem&>(found);
}

}  // namespace controls
