#pragma once
// How report-list items compare when a column is sorted: by value, not by caption.
// Empty items first, then numbers and Booleans (by number), then dates (by time), then text
// (case-insensitive, case deciding only between equal texts). An item whose value is Empty or
// Null sorts by its caption as text (an empty caption counts as empty).

#include "runtime/controls/ReportItem.h"

#include <QString>

namespace controls {

struct ReportSortKey {
    enum Rank { Nothing = 0, Number = 1, Date = 2, Text = 3 };
    Rank rank = Nothing;
    double number = 0;  // numbers, and dates as serial seconds
    QString text;
};

ReportSortKey sortKeyOf(const ReportItem& item);
/// Negative, 0 or positive as a sorts before, with or after b.
int compareSortKeys(const ReportSortKey& a, const ReportSortKey& b);

}  // namespace controls
