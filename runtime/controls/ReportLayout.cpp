#include "runtime/controls/ReportLayout.h"

#include <QStringList>

namespace controls {
namespace {

const QString kHeader = QStringLiteral("ReportLayout/1");

std::optional<int> number(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt accepts a leading "+" and blanks; a layout never holds them.
    if (!ok || text.isEmpty() || text.front() == u'+' || text.trimmed() != text) return {};
    if (value < lowest || value > highest) return {};
    return value;
}

bool parseSort(const QString& part, int columnCount, ReportLayout& layout) {
    if (!part.startsWith(QStringLiteral("sort="))) return false;
    const QStringList fields = part.mid(5).split(u',');
    const auto column = number(fields.value(0), -1, columnCount - 1);
    if (!column) return false;
    layout.sortColumn = *column;
    if (*column == -1) return fields.size() == 1;
    if (fields.size() != 2 || (fields[1] != u"a" && fields[1] != u"d")) return false;
    layout.ascending = fields[1] == u"a";
    return true;
}

bool parseColumn(const QString& part, int columnCount, ReportLayout& layout, QList<bool>& seen,
                 QList<bool>& orderTaken) {
    const QStringList sides = part.split(u'=');
    if (sides.size() != 2) return false;
    const QStringList fields = sides[1].split(u',');
    if (fields.size() != 2) return false;
    const auto column = number(sides[0], 0, columnCount - 1);
    const auto order = number(fields[0], 0, columnCount - 1);
    const auto width = number(fields[1], 0, kMaxLayoutWidth);
    if (!column || !order || !width || seen[*column] || orderTaken[*order]) return false;
    seen[*column] = orderTaken[*order] = true;
    layout.columns[*column] = {*order, *width};
    return true;
}

}  // namespace

QString formatLayout(const ReportLayout& layout) {
    QStringList parts{kHeader};
    parts << (layout.sortColumn < 0
                  ? QStringLiteral("sort=-1")
                  : QStringLiteral("sort=%1,%2")
                        .arg(layout.sortColumn)
                        .arg(layout.ascending ? QStringLiteral("a") : QStringLiteral("d")));
    for (int i = 0; i < layout.columns.size(); ++i) {
        parts << QStringLiteral("%1=%2,%3").arg(i).arg(layout.columns[i].displayOrder).arg(layout.columns[i].width);
    }
    return parts.join(u';');
}

std::optional<ReportLayout> parseLayout(const QString& text, int columnCount) {
    const QStringList parts = text.split(u';');
    if (columnCount <= 0 || parts.size() != columnCount + 2 || parts[0] != kHeader) return {};
    ReportLayout layout;
    layout.columns.resize(columnCount);
    if (!parseSort(parts[1], columnCount, layout)) return {};
    QList<bool> seen(columnCount, false);
    QList<bool> orderTaken(columnCount, false);
    for (int i = 2; i < parts.size(); ++i) {
        if (!parseColumn(parts[i], columnCount, layout, seen, orderTaken)) return {};
    }
    return layout;
}

}  // namespace controls
