#pragma once
// One row of a main-window list, built completely before it reaches the list: the record's
// tag (the ID of the table row it shows), its preview text (what the search bar matches), its
// visibility, and its cells by item index. Putting a built row into a list cannot fail, so a
// list never holds a half-built record.

#include "runtime/vb/Variant.h"

#include <QColor>
#include <QString>
#include <vector>

namespace mainwindow {

struct ListCell {
    QString caption;
    /// What the list sorts the column by.
    vb::Variant value;
    int icon = -1;
    bool bold = false;
    bool hasCheckbox = false;
    bool checked = false;
    /// Invalid: the list's own colour.
    QColor textColor;
    /// A number kept with the cell and never shown (1 on the event time: the reminder came
    /// at another time than planned).
    int mark = 0;
};

struct ListRow {
    qint32 tag = 0;
    QString previewText;
    bool visible = true;
    std::vector<ListCell> cells;
};

/// The search bar's filter of one list.
struct ListFilter {
    bool on = false;
    QString text;
};

/// The match rule of the search bar: the preview contains the text, letter case ignored. An
/// empty preview never matches; an empty text matches every other preview.
bool MatchesSearchText(const QString& preview, const QString& text);

/// Whether a row with this preview stays visible under the filter.
bool PassesFilter(const QString& preview, const ListFilter& filter);

}  // namespace mainwindow
