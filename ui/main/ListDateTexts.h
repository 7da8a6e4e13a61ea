#pragma once
// The date texts of the lists ("Mon, 14-May-07, 9:05 AM"), as mCommon::ReportDateTimeFormat
// makes them, made once per day and once per minute of the day for a whole fill: a fill of a
// large history would otherwise spend most of its time asking the locale for the same names.
// A whole text is kept by its minute too, so rows of the same minute share one string instead
// of each joining its own.
// One object serves one fill (the locale and the interface language may change between fills).

#include "runtime/vb/VbDate.h"

#include <QHash>
#include <QString>
#include <vector>

namespace mainwindow {

class ListDateTexts {
public:
    /// mCommon::ReportDateTimeFormat(date, style): style -1 or 0 weekday, date and time; 1 or
    /// more weekday and date; -2 or less the empty text.
    QString text(vb::VbDate date, qint16 style = 0);
    /// How many whole texts are kept.
    int count() const { return int(dateTimes_.size()); }

private:
    const QString& dayText(vb::VbDate date);
    const QString& timeText(vb::VbDate date);

    QHash<qint64, QString> days_;
    /// Weekday, date and time, by minute since the serial epoch.
    QHash<qint64, QString> dateTimes_;
    /// By minute of the day; an empty text is not made yet.
    std::vector<QString> times_;
};

/// The text of a date as a list draws it, with `dates` kept from one drawn row to the next: they
/// start again beyond 4,096 texts (a list scrolled from end to end keeps only what it draws). A
/// date the locale cannot write shows nothing, as in a fill.
QString DrawnDateText(ListDateTexts& dates, vb::VbDate date, qint16 style = 0);

}  // namespace mainwindow
