#include "runtime/controls/ReportList.h"

#include "runtime/controls/ReportListModel.h"
#include "runtime/controls/ReportSortKey.h"
#include "runtime/vb/VbError.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace controls {

ReportList::ReportList(QWidget* parent)
    : QWidget(parent), view_(new QTreeView(this)), model_(new ReportListModel(*this)), records_(*this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setItemsExpandable(false);
    view_->setExpandsOnDoubleClick(false);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setAllColumnsShowFocus(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = view_->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);  // the icon column is narrower than the style's minimum
    header->setSortIndicatorShown(false);

    connect(header, &QHeaderView::sectionClicked, this, &ReportList::onHeaderClicked);
    connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        userDoubleClick(index.row(), column(index.column()).itemIndex());
    });
    connect(view_, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const QModelIndex index = view_->indexAt(pos);
        const QPoint global = view_->viewport()->mapToGlobal(pos);
        if (!index.isValid()) {
            userContextMenu(-1, -1, global);
        } else {
            userContextMenu(index.row(), column(index.column()).itemIndex(), global);
        }
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!populating_) emit selectionChanged();
    });
}

ReportList::~ReportList() {
    // The view goes before the rows and records it reads.
    delete view_;
    view_ = nullptr;
}

int ReportList::addIcon(const QIcon& icon) {
    icons_.append(icon);
    view_->viewport()->update();
    return static_cast<int>(icons_.size()) - 1;
}

ReportColumn& ReportList::addColumn(int itemIndex, const QString& caption, int width, bool resizable) {
    const int position = columnCount();
    model_->beginAddColumn(position);
    columns_.push_back(std::unique_ptr<ReportColumn>(
        new ReportColumn(*this, position, itemIndex, caption, width, resizable)));
    model_->endAddColumn();
    applyColumn(*columns_.back());
    applyWidth(*columns_.back());
    return *columns_.back();
}

ReportColumn& ReportList::column(int position) const {
    if (position < 0 || position >= columnCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return *columns_[static_cast<size_t>(position)];
}

void ReportList::applyColumn(const ReportColumn& column) {
    QHeaderView* header = view_->header();
    header->setSectionHidden(column.position(), !column.isVisible());
    header->setSectionResizeMode(column.position(),
                                 column.isResizable() ? QHeaderView::Interactive : QHeaderView::Fixed);
    model_->headerChanged(column.position());
}

void ReportList::applyWidth(const ReportColumn& column) {
    if (column.isVisible()) view_->header()->resizeSection(column.position(), column.width_);
}

void ReportList::populate() {
    QList<const ReportRecord*> selected;
    for (int row : selectedRows()) selected.append(rows_[static_cast<size_t>(row)]);
    const int focused = focusedRow();
    const ReportRecord* focusedRecord = focused >= 0 ? rows_[static_cast<size_t>(focused)] : nullptr;

    populating_ = true;
    model_->beginReset();
    for (ReportRecord* record : rows_) record->row_ = -1;
    rows_.clear();
    rows_.reserve(static_cast<size_t>(records_.count()));
    for (ReportRecord& record : records_) {
        if (record.isVisible()) rows_.push_back(&record);
    }
    sortRows();
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->row_ = static_cast<int>(i);
    model_->endReset();
    restoreSelection(selected, focusedRecord);
    populating_ = false;
}

void ReportList::sortRows() {
    if (sortColumn_ < 0) return;
    const int itemIndex = column(sortColumn_).itemIndex();
    std::vector<std::pair<ReportSortKey, ReportRecord*>> keyed;
    keyed.reserve(rows_.size());
    for (ReportRecord* record : rows_) {
        const bool has = itemIndex >= 0 && itemIndex < record->itemCount();
        keyed.emplace_back(has ? sortKeyOf(record->items_[static_cast<size_t>(itemIndex)]) : ReportSortKey{},
                           record);
    }
    const bool ascending = sortAscending_;
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        const int order = compareSortKeys(a.first, b.first);
        return ascending ? order < 0 : order > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) rows_[i] = keyed[i].second;
}

void ReportList::restoreSelection(const QList<const ReportRecord*>& selected, const ReportRecord* focused) {
    std::vector<int> rows;
    for (const ReportRecord* record : selected) {
        if (record->row_ >= 0) rows.push_back(record->row_);
    }
    std::sort(rows.begin(), rows.end());
    // One range per run of neighbouring rows keeps a large selection cheap.
    QItemSelection selection;
    const int lastColumn = columnCount() - 1;
    for (size_t first = 0; first < rows.size();) {
        size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        selection.select(model_->index(rows[first], 0), model_->index(rows[last], lastColumn));
        first = last + 1;
    }
    if (!selection.isEmpty()) view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (focused && focused->row_ >= 0) {
        view_->selectionModel()->setCurrentIndex(model_->index(focused->row_, 0), QItemSelectionModel::NoUpdate);
    }
}

void ReportList::setSortColumn(int position, bool ascending) {
    if (position < -1 || position >= columnCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    sortColumn_ = position;
    sortAscending_ = ascending;
    QHeaderView* header = view_->header();
    header->setSortIndicatorShown(position >= 0);
    if (position >= 0) header->setSortIndicator(position, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ReportList::onHeaderClicked(int position) {
    setSortColumn(position, position == sortColumn_ ? !sortAscending_ : true);
    populate();
}

void ReportList::checkRow(int row) const {
    if (row < 0 || row >= rowCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
}

ReportRecord& ReportList::rowRecord(int row) const {
    checkRow(row);
    return *rows_[static_cast<size_t>(row)];
}

int ReportList::rowOf(const ReportRecord& record) const {
    return record.owner_ == this ? record.row_ : -1;
}

int ReportList::nextRow(int row) const {
    checkRow(row);
    return row + 1 < rowCount() ? row + 1 : -1;
}

QList<int> ReportList::selectedRows() const {
    QSet<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    }
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void ReportList::selectRow(int row) {
    if (row == -1) {
        view_->selectionModel()->clearSelection();
        return;
    }
    checkRow(row);
    view_->selectionModel()->select(model_->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ReportList::setRowSelected(int row, bool selected) {
    checkRow(row);
    view_->selectionModel()->select(
        model_->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

int ReportList::focusedRow() const {
    const QModelIndex current = view_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ReportList::setFocusedRow(int row) {
    if (row == -1) {
        view_->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    checkRow(row);
    view_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void ReportList::ensureVisible(int row) {
    checkRow(row);
    const QHeaderView* header = view_->header();
    int shown = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual))) {
            shown = header->logicalIndex(visual);
            break;
        }
    }
    view_->scrollTo(model_->index(row, shown));
}

QString ReportList::saveLayout() const {
    ReportLayout layout;
    const QHeaderView* header = view_->header();
    for (const auto& column : columns_) {
        layout.columns.append({header->visualIndex(column->position()), column->width()});
    }
    layout.sortColumn = sortColumn_;
    layout.ascending = sortAscending_;
    return formatLayout(layout);
}

bool ReportList::loadLayout(const QString& text) {
    if (text.isEmpty()) return true;
    const std::optional<ReportLayout> layout = parseLayout(text, columnCount());
    if (!layout) return false;
    applyLayout(*layout);
    return true;
}

void ReportList::applyLayout(const ReportLayout& layout) {
    QHeaderView* header = view_->header();
    for (int order = 0; order < columnCount(); ++order) {
        for (int position = 0; position < columnCount(); ++position) {
            if (layout.columns[position].displayOrder == order) {
                header->moveSection(header->visualIndex(position), order);
            }
        }
    }
    for (const auto& column : columns_) {
        if (!column->isResizable() || !column->isVisible()) continue;
        column->width_ = layout.columns[column->position()].width;
        applyWidth(*column);
    }
    const bool sortChanged = layout.sortColumn != sortColumn_ || layout.ascending != sortAscending_;
    setSortColumn(layout.sortColumn, layout.ascending);
    if (sortChanged && rowCount() > 0) populate();
}

ReportCellStyle ReportList::styleOf(const ReportRecord& record, int itemIndex) const {
    ReportCellStyle style;
    if (itemIndex >= 0 && itemIndex < record.itemCount()) {
        const ReportItem& item = record.items_[static_cast<size_t>(itemIndex)];
        style.bold = item.isBold();
        style.textColor = item.textColor();
    }
    if (styleHook_) styleHook_(record, itemIndex, style);
    return style;
}

void ReportList::userToggleCheck(int row, int itemIndex) {
    ReportRecord& record = rowRecord(row);
    ReportItem& item = record.item(itemIndex);
    if (!item.hasCheckbox()) return;
    item.setChecked(!item.isChecked());
    for (const auto& column : columns_) {
        if (column->itemIndex() == itemIndex) model_->cellChanged(row, column->position());
    }
    emit itemCheck(row, itemIndex);
}

void ReportList::userDoubleClick(int row, int itemIndex) {
    checkRow(row);
    emit rowDoubleClick(row, itemIndex);
}

void ReportList::userContextMenu(int row, int itemIndex, QPoint globalPos) {
    if (row == -1) {
        emit contextMenu(-1, -1, globalPos);
        return;
    }
    checkRow(row);
    if (!selectedRows().contains(row)) selectRow(row);
    setFocusedRow(row);
    emit contextMenu(row, itemIndex, globalPos);
}

void ReportList::repaintRows() {
    if (view_) view_->viewport()->update();
}

void ReportList::takeRowOut(ReportRecord& record) {
    if (record.row_ < 0) return;
    const int row = record.row_;
    model_->beginRemoveRow(row);
    rows_.erase(rows_.begin() + row);
    record.row_ = -1;
    for (size_t i = static_cast<size_t>(row); i < rows_.size(); ++i) rows_[i]->row_ = static_cast<int>(i);
    model_->endRemoveRow();
}

void ReportList::clearRows() {
    model_->beginReset();
    for (ReportRecord* record : rows_) record->row_ = -1;
    rows_.clear();
    model_->endReset();
}

}  // namespace controls
