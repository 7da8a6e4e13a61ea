#include "runtime/controls/DatePicker.h"

#include "runtime/controls/ControlDates.h"
#include "runtime/vb/Clock.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace controls {

DatePicker::DatePicker(QWidget* parent)
    : QWidget(parent), edit_(new QDateEdit(this)), first_(firstPickerDate()), last_(lastPickerDate()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    setFocusProxy(edit_);
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("ddd, dd-MMM-yy"));
    edit_->setDateRange(toQDate(first_), toQDate(last_));
    value_ = vb::Today();
    showValue();
    connect(edit_, &QDateEdit::dateChanged, this, [this](QDate date) {
        value_ = fromQDate(date).withTimeOf(value_);
        emit change();
    });
}

void DatePicker::showValue() {
    const QSignalBlocker blocker(edit_);
    edit_->setDate(toQDate(value_));
}

void DatePicker::setValue(vb::VbDate value) {
    requireDayInRange(value, first_, last_);
    value_ = value;
    showValue();
    emit change();
}

void DatePicker::setRange(vb::VbDate first, vb::VbDate last) {
    first_ = std::max(first.datePart(), firstPickerDate());
    last_ = std::min(last.datePart(), lastPickerDate());
    if (last_ < first_) last_ = first_;
    if (value_.datePart() < first_) value_ = first_.withTimeOf(value_);
    if (value_.datePart() > last_) value_ = last_.withTimeOf(value_);
    const QSignalBlocker blocker(edit_);
    edit_->setDateRange(toQDate(first_), toQDate(last_));
    edit_->setDate(toQDate(value_));
}

void DatePicker::setFormat(const QString& format) { edit_->setDisplayFormat(format); }

QString DatePicker::displayText() const { return edit_->text(); }

void DatePicker::userChoose(vb::VbDate date) {
    requireDayInRange(date, first_, last_);
    edit_->setDate(toQDate(date));
}

}  // namespace controls
