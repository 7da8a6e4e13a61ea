#include "runtime/controls/DatePicker.h"

#include "runtime/controls/ControlDates.h"
#include "runtime/vb/Clock.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace controls {

namespace {

/// A date field as wide as the widest date its format can show: Qt sizes the field by its
/// first and last dates only, which cuts off the longer day and month names of other dates.
class WholeDateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

    QSize sizeHint() const override { return widened(QDateEdit::sizeHint()); }
    QSize minimumSizeHint() const override { return widened(QDateEdit::minimumSizeHint()); }

private:
    QSize widened(QSize hint) const {
        hint.rwidth() += std::max(0, widestText() - rangeEndsText());
        return hint;
    }
    int advanceOf(QDate date) const {
        return fontMetrics().horizontalAdvance(locale().toString(date, displayFormat()) + QLatin1Char(' '));
    }
    int rangeEndsText() const { return std::max(advanceOf(minimumDate()), advanceOf(maximumDate())); }
    /// Every month with every weekday (the 22nd to the 28th keep two-digit days), measured
    /// again only when the format, the font or the language changed.
    int widestText() const {
        const QString key = displayFormat() + QLatin1Char('|') + font().key() + QLatin1Char('|') + locale().name();
        if (key == measuredFor_) return widest_;
        widest_ = 0;
        for (int month = 1; month <= 12; ++month)
            for (int day = 22; day <= 28; ++day) widest_ = std::max(widest_, advanceOf(QDate(2000, month, day)));
        measuredFor_ = key;
        return widest_;
    }
    mutable QString measuredFor_;
    mutable int widest_ = 0;
};

}  // namespace

DatePicker::DatePicker(QWidget* parent)
    : QWidget(parent), edit_(new WholeDateEdit(this)), first_(firstPickerDate()), last_(lastPickerDate()) {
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
