/*
 * Items sit by value in one vector. Both item() accessors share the range check in the const one,
 * and the writable one also asks the owning list to repaint.
 */
#include "runtime/controls/ReportRecord.h"

#include "runtime/controls/ReportList.h"
#include "runtime/vb/VbError.h"

namespace controls {

ReportItem& ReportRecord::addItem(const vb::Variant& value) {
    // Records hold 5 to 28 items; starting with room for 8 saves most of the regrowing.
    if (items_.capacity() == 0) items_.reserve(8);
    items_.emplace_back(value);
    return items_.back();
}

void ReportRecord::reserveItems(int count) {
    if (count > 0) items_.reserve(static_cast<size_t>(count));
}

const ReportItem& ReportRecord::item(int index) const {
    if (index < 0 || index >= itemCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return items_[static_cast<size_t>(index)];
}

ReportItem& ReportRecord::item(int index) {
    // Raises on a bad index before any repaint is requested. The reference returned lasts until an
    // append outgrows the vector's capacity.
    const ReportItem& found = static_cast<const ReportRecord&>(*this).item(index);
    if (owner_) owner_->repaintRows();
    return const_cast<ReportItem&>(found);
}

}  // namespace controls
