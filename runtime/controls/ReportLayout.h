#pragma once
// The saved layout of a report list as text: each column's display order and width, and the
// sort column. The text is this program's own; a list accepts only a text that fits its
// columns exactly, so a layout saved by another version with other columns is ignored.
//
//   "ReportLayout/1;sort=3,d;0=0,18;1=1,90;2=2,170;3=4,150;4=3,150"
//   sort=<column>,<a|d> (or sort=-1), then <column>=<display order>,<width> for every column.

#include <QList>
#include <QString>
#include <optional>

namespace controls {

struct ReportLayout {
    struct Column {
        int displayOrder = 0;
        int width = 0;
        bool operator==(const Column&) const = default;
    };
    QList<Column> columns;  // by column position
    int sortColumn = -1;    // a column position, -1 for record order
    bool ascending = true;
    bool operator==(const ReportLayout&) const = default;
};

inline constexpr int kMaxLayoutWidth = 10000;

QString formatLayout(const ReportLayout& layout);
/// The layout of a text that is well formed for `columnCount` columns: every column once,
/// the display orders a permutation, widths 0..kMaxLayoutWidth, the sort column -1 or a
/// column. Anything else gives nothing.
std::optional<ReportLayout> parseLayout(const QString& text, int columnCount);

}  // namespace controls
