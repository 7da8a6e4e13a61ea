#pragma once
// A date picker: a date field with a drop-down calendar, shown in the format
// "ddd, dd-MMM-yy" unless the window sets another.
//
// Contract:
// - value() is a date and time; the field shows and the user changes only the date, and a
//   change of the date keeps the time of day. A new picker holds today (the program's clock).
// - The range (setRange) limits the dates by day: both ends are included, times ignored. A
//   new picker offers 1 January 100 to 31 December 9999. Narrowing the range moves a value
//   outside it to the nearer end without an event.
// - setValue() runs the change handling at once, exactly as the user's change would: it
//   raises change() synchronously before it returns, also when the value is the same. A date
//   outside the range raises run-time error 35775 and changes nothing.
// - The user's change raises change() after value() holds the new date.

#include "runtime/vb/VbDate.h"

#include <QString>
#include <QWidget>

class QDateEdit;

namespace controls {

class DatePicker : public QWidget {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    vb::VbDate value() const { return value_; }
    void setValue(vb::VbDate value);
    void setRange(vb::VbDate first, vb::VbDate last);
    vb::VbDate minDate() const { return first_; }
    vb::VbDate maxDate() const { return last_; }
    void setFormat(const QString& format);
    /// The text the field shows.
    QString displayText() const;

    /// The user's choice of the date of `date` (what the field and its calendar do).
    void userChoose(vb::VbDate date);

    QDateEdit* dateEdit() const { return edit_; }

signals:
    void change();

private:
    void showValue();

    QDateEdit* edit_;
    vb::VbDate value_;
    vb::VbDate first_;
    vb::VbDate last_;
};

}  // namespace controls
