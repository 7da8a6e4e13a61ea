#pragma once
// The order in which the search bar's finds examine the rows of a list: from the row after the
// selected one (before it, going up) round to the selected row itself, which is examined last.

#include <functional>

namespace mainwindow {

enum class SearchDirection { Down, Up };

/// The first row in the find's order for which `matches` holds, -1 for none. `selected` is the
/// first selected row, -1 for none: going down the search then starts as if the first row were
/// selected, going up as if the last one were.
int FindMatchingRow(int rowCount, int selected, SearchDirection direction, const std::function<bool(int)>& matches);

}  // namespace mainwindow
