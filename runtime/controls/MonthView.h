#pragma once
// A month calendar holding one chosen date.
//
// Contract:
// - value() is a date at midnight: setValue() drops the time of day. A new calendar holds
//   today (the program's clock).
// - The calendar offers 1 January 100 to 31 December 9999; setValue() outside raises run-time
//   error 35775 and changes nothing.
// - setValue() runs the change handling at once, exactly as the user's choice would: it
//   raises selChange() synchronously before it returns, also when the date is the same.
// - The user's choice of a day raises selChange() after value() holds it.
// - gotFocus() is raised whenever the calendar gets the keyboard focus.
// - Enter in the calendar's days is left to the window (a dialog's default button), as in
//   any other field: choosing a day needs no Enter.
// - setFirstDayOfWeek() takes the language runtime's day number: 1 Sunday .. 7 Saturday
//   (vb::vbSunday ..), 0 the locale's first day.

#include "runtime/vb/VbDate.h"

#include <QWidget>

class QCalendarWidget;

namespace controls {

class MonthView : public QWidget {
    Q_OBJECT

public:
    explicit MonthView(QWidget* parent = nullptr);

    vb::VbDate value() const { return value_; }
    void setValue(vb::VbDate value);
    void setFirstDayOfWeek(int vbDay);
    /// The first day of the week shown, as a language-runtime day number (1 Sunday .. 7).
    int firstDayOfWeek() const;

    /// The user's choice of a day.
    void userChoose(vb::VbDate date);

    QCalendarWidget* calendar() const { return calendar_; }

signals:
    void selChange();
    void gotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCalendarWidget* calendar_;
    vb::VbDate value_;
};

}  // namespace controls
