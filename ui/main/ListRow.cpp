/*
 * Decides by a plain substring test which rows stay visible; a filter that is off lets even rows
 * with an empty preview through.
 */
#include "ui/main/ListRow.h"

namespace mainwindow {

bool MatchesSearchText(const QString& preview, const QString& text) {
    return !preview.isEmpty() && preview.contains(text, Qt::CaseInsensitive);
}

bool PassesFilter(const QString& preview, const ListFilter& filter) {
    return !filter.on || MatchesSearchText(preview, filter.text);
}

}  // namespace mainwindow
