#include "runtime/controls/ReportItem.h"

namespace controls {

static_assert(sizeof(ReportItem) <= 64, "a list holds one item per cell of every row");

QString defaultCaption(const vb::Variant& value) {
    if (value.isEmpty() || value.isNull()) return {};
    return value.toString();
}

QString ReportItem::caption() const { return hasCaption_ ? caption_ : defaultCaption(value_); }

ReportItem& ReportItem::setCaption(const QString& caption) {
    caption_ = caption;
    hasCaption_ = true;
    return *this;
}

ReportItem& ReportItem::setValue(const vb::Variant& value) {
    value_ = value;
    return *this;
}

ReportItem& ReportItem::setIcon(int icon) {
    icon_ = static_cast<qint16>(icon);
    return *this;
}

ReportItem& ReportItem::setHasCheckbox(bool hasCheckbox) {
    hasCheckbox_ = hasCheckbox;
    return *this;
}

ReportItem& ReportItem::setChecked(bool checked) {
    checked_ = checked;
    return *this;
}

ReportItem& ReportItem::setBold(bool bold) {
    bold_ = bold;
    return *this;
}

ReportItem& ReportItem::setTextColor(const QColor& color) {
    hasTextColor_ = color.isValid();
    textColor_ = hasTextColor_ ? color.rgb() : 0;
    return *this;
}

ReportItem& ReportItem::clearTextColor() {
    hasTextColor_ = false;
    textColor_ = 0;
    return *this;
}

ReportItem& ReportItem::setMark(int mark) {
    mark_ = static_cast<qint8>(mark);
    return *this;
}

}  // namespace controls
