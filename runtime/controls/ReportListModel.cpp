#include "runtime/controls/ReportListModel.h"

#include "runtime/controls/ReportList.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

namespace controls {

ReportListModel::ReportListModel(ReportList& list) : QAbstractTableModel(&list), list_(list) {}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.rowCount();
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.columnCount();
}

bool ReportListModel::locate(const QModelIndex& index, int& entry, int& itemIndex) const {
    if (!index.isValid() || index.row() >= list_.rowCount() || index.column() >= list_.columnCount()) return false;
    entry = list_.rows_[static_cast<size_t>(index.row())];
    itemIndex = list_.columns_[static_cast<size_t>(index.column())]->itemIndex();
    return true;
}

bool ReportListModel::isShortened(const QModelIndex& index, const ReportCell& cell) const {
    if (!list_.columns_[static_cast<size_t>(index.column())]->shortensValues() || cell.caption.isEmpty()) return false;
    const QTreeView& view = *list_.view_;
    const QVariant font = fontOf(cell.style);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
    // The style's text margin on either side of the text, as the view draws a cell.
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    return metrics.horizontalAdvance(cell.caption) + margins > view.columnWidth(index.column());
}

QVariant ReportListModel::fontOf(const ReportCellStyle& style) const {
    if (!style.bold && !style.strikeOut) return {};
    QFont font = list_.view_->font();
    font.setBold(style.bold);
    font.setStrikeOut(style.strikeOut);
    return font;
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    int entry = -1;
    int itemIndex = -1;
    if (!locate(index, entry, itemIndex)) return {};
    const ReportEntries& entries = *list_.entries_;
    switch (role) {
    case Qt::DisplayRole: return entries.cellOf(entry, itemIndex).caption;
    case Qt::DecorationRole: {
        const int icon = entries.cellOf(entry, itemIndex).icon;
        if (icon >= 0 && icon < list_.iconCount()) return list_.icons_[icon];
        return {};
    }
    case Qt::CheckStateRole: {
        const ReportCell cell = entries.cellOf(entry, itemIndex);
        if (!cell.hasCheckbox) return {};
        return cell.checked ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::FontRole: return fontOf(entries.cellOf(entry, itemIndex).style);
    case Qt::ToolTipRole: {
        // A text shortened to fit its column shows whole in its tooltip; elsewhere the row
        // shows what its entry gives.
        const ReportCell cell = entries.cellOf(entry, itemIndex);
        if (isShortened(index, cell)) return cell.caption;
        const QString tip = entries.toolTipOf(entry);
        if (tip.isEmpty()) return {};
        return tip;
    }
    case Qt::ForegroundRole: {
        const QColor color = entries.cellOf(entry, itemIndex).style.textColor;
        if (color.isValid()) return color;
        return {};
    }
    default: return {};
    }
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant&, int role) {
    int entry = -1;
    int itemIndex = -1;
    if (role != Qt::CheckStateRole || !locate(index, entry, itemIndex)) return false;
    if (!list_.entries_->cellOf(entry, itemIndex).hasCheckbox) return false;
    list_.userToggleCheck(index.row(), itemIndex);
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The view asks this for every row when it lays the rows out, so it reads no entry: a cell
    // without a check box gives no check state, and the view offers no box there. The rows have
    // no children, which spares the view asking for them.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= list_.columnCount()) return {};
    const ReportColumn& column = *list_.columns_[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption();
    if (role == Qt::ToolTipRole) {
        // A header shortened with its column's values shows whole in its tooltip.
        const QHeaderView* header = list_.view_->header();
        if (column.caption().isEmpty() || header->sectionSize(section) >= header->sectionSizeHint(section)) return {};
        return column.caption();
    }
    if (role == Qt::DecorationRole && column.headerIcon() >= 0 && column.headerIcon() < list_.iconCount()) {
        return list_.icons_[column.headerIcon()];
    }
    return {};
}

}  // namespace controls
