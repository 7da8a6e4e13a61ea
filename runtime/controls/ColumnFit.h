#pragma once
// How the columns of a list share its width: every column keeps at least its minimum (its
// whole header and values), and the width that is left is shared in proportion to the
// columns' own widths, so that the columns fill the list as it grows and shrink together
// when it narrows. Columns that do not resize keep their width.
// Where the list is too narrow for every column whole, the columns that may shorten their
// texts (a floor below their minimum) share what the others leave, in proportion to the width
// their texts need: each shows the same part of its longest text, rather than the list
// scrolling sideways.

#include <QList>

namespace controls {

struct FittedColumn {
    int width = 0;    ///< its own width: the program's, the user's or a saved layout's
    int minimum = 0;  ///< the narrowest it may be
    bool resizable = true;
    int floor = -1;   ///< the narrowest it may be when not every column fits whole; -1: its minimum
};

/// The widths of `columns` within `available` pixels. When even their floors do not fit,
/// each resizable column gets its floor (the list scrolls).
QList<int> fitColumns(const QList<FittedColumn>& columns, int available);

}  // namespace controls
