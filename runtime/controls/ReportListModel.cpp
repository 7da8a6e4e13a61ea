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

const ReportItem* ReportListModel::itemAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= list_.rowCount() || index.column() >= list_.columnCount()) {
        return nullptr;
    }
    const ReportRecord& record = *list_.rows_[static_cast<size_t>(index.row())];
    const int itemIndex = list_.columns_[static_cast<size_t>(index.column())]->itemIndex();
    if (itemIndex < 0 || itemIndex >= record.itemCount()) return nullptr;
    return &static_cast<const ReportRecord&>(record).item(itemIndex);
}

bool ReportListModel::isShortened(const QModelIndex& index, const QString& text) const {
    if (!list_.columns_[static_cast<size_t>(index.column())]->shortensValues() || text.isEmpty()) return false;
    const QTreeView& view = *list_.view_;
    const QVariant font = fontOf(index);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
    // The style's text margin on either side of the text, as the view draws a cell.
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    return metrics.horizontalAdvance(text) + margins > view.columnWidth(index.column());
}

QVariant ReportListModel::fontOf(const QModelIndex& index) const {
    const ReportRecord& record = *list_.rows_[static_cast<size_t>(index.row())];
    const int itemIndex = list_.columns_[static_cast<size_t>(index.column())]->itemIndex();
    const ReportCellStyle style = list_.styleOf(record, itemIndex);
    if (!style.bold && !style.strikeOut) return {};
    QFont font = list_.view_->font();
    font.setBold(style.bold);
    font.setStrikeOut(style.strikeOut);
    return font;
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    const ReportItem* item = itemAt(index);
    if (!item) return {};
    switch (role) {
    case Qt::DisplayRole: return item->caption();
    case Qt::DecorationRole:
        if (item->icon() >= 0 && item->icon() < list_.iconCount()) return list_.icons_[item->icon()];
        return {};
    case Qt::CheckStateRole:
        if (!item->hasCheckbox()) return {};
        return item->isChecked() ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole: return fontOf(index);
    case Qt::ToolTipRole:
        // A text shortened to fit its column shows whole in its tooltip.
        if (!isShortened(index, item->caption())) return {};
        return item->caption();
    case Qt::ForegroundRole: {
        const ReportRecord& record = *list_.rows_[static_cast<size_t>(index.row())];
        const ReportCellStyle style =
            list_.styleOf(record, list_.columns_[static_cast<size_t>(index.column())]->itemIndex());
        if (style.textColor.isValid()) return style.textColor;
        return {};
    }
    default: return {};
    }
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant&, int role) {
    const ReportItem* item = itemAt(index);
    if (role != Qt::CheckStateRole || !item || !item->hasCheckbox()) return false;
    list_.userToggleCheck(index.row(), list_.columns_[static_cast<size_t>(index.column())]->itemIndex());
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The view asks this for every row when it lays the rows out, so it reads no item: a cell
    // without a check box gives no check state, and the view offers no box there.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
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
