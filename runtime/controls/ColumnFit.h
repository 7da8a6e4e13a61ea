#pragma once
// How the columns of a list share its width: every column keeps at least its minimum (its
// whole header and values), and the width that is left is shared in proportion to the
// columns' own widths, so that the columns fill the list as it grows and shrink together
// when it narrows. Columns that do not resize keep their width.

#include <QList>

namespace controls {

struct FittedColumn {
    int width = 0;    ///< its own width: the program's, the user's or a saved layout's
    int minimum = 0;  ///< the narrowest it may be
    bool resizable = true;
};

/// The widths of `columns` within `available` pixels. When even their minimums do not fit,
/// each resizable column gets its minimum (the list scrolls).
QList<int> fitColumns(const QList<FittedColumn>& columns, int available);

}  // namespace controls
