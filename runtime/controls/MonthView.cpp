/*
 * Wraps a calendar widget and keeps the chosen day in value_ beside the calendar's own selection.
 * A day picked in the calendar or through userChoose reaches value_ by the selectionChanged
 * handler; setValue writes both itself. Either path ends in selChange.
 */
#include "runtime/controls/MonthView.h"

#include "runtime/controls/ControlDates.h"
#include "runtime/controls/ControlErrors.h"
#include "runtime/vb/Clock.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>

namespace controls {
namespace {

/// 1 Sunday .. 7 Saturday to Qt's 1 Monday .. 7 Sunday.
Qt::DayOfWeek qtDay(int vbDay) { return static_cast<Qt::DayOfWeek>(vbDay == vb::vbSunday ? 7 : vbDay - 1); }
// Qt's Monday 1 gives 2 and Saturday 6 gives 7; Sunday 7 wraps round to the front.
int vbDayOf(Qt::DayOfWeek day) { return day == Qt::Sunday ? vb::vbSunday : static_cast<int>(day) + 1; }

}  // namespace

MonthView::MonthView(QWidget* parent) : QWidget(parent), calendar_(new QCalendarWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar_);
    setFocusProxy(calendar_);
    calendar_->setDateRange(toQDate(firstPickerDate()), toQDate(lastPickerDate()));
    value_ = vb::Today();
    calendar_->setSelectedDate(toQDate(value_));
    // Connected after the first selection, so construction emits no selChange.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] {
        value_ = fromQDate(calendar_->selectedDate());
        emit selChange();
    });
    // The focus lands on the calendar's inner widgets, so they are watched too.
    calendar_->installEventFilter(this);
    for (QWidget* child : calendar_->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool MonthView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) emit gotFocus();
    // The days' table would swallow Enter; ignored, it goes on to the window. (The year's box
    // of the calendar's title keeps Enter, which ends its editing.)
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractItemView*>(watched) != nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps the key from the table; the ignored state lets Qt offer it to
            // the parent widget.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MonthView::setValue(vb::VbDate value) {
    requireDayInRange(value, firstPickerDate(), lastPickerDate());
    const vb::VbDate day = value.datePart();
    value_ = day;
    {
        // With the handler silenced, selChange comes exactly once from below, even when the day is
        // already selected.
        const QSignalBlocker blocker(calendar_);
        calendar_->setSelectedDate(toQDate(day));
    }
    emit selChange();
}

void MonthView::setFirstDayOfWeek(int vbDay) {
    if (vbDay < 0 || vbDay > 7) raiseInvalidPropertyValue();
    // 0 takes the locale's first day and is not remembered: firstDayOfWeek() then returns that
    // actual day, 1 to 7.
    calendar_->setFirstDayOfWeek(vbDay == 0 ? QLocale().firstDayOfWeek() : qtDay(vbDay));
}

int MonthView::firstDayOfWeek() const { return vbDayOf(calendar_->firstDayOfWeek()); }

void MonthView::userChoose(vb::VbDate date) {
    requireDayInRange(date, firstPickerDate(), lastPickerDate());
    // Signals stay on here, so choosing the day already selected emits nothing, unlike setValue.
    calendar_->setSelectedDate(toQDate(date.datePart()));
}

}  // namespace controls
