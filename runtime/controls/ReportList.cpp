#include "runtime/controls/ReportList.h"

#include "runtime/controls/ReportListModel.h"
#include "runtime/vb/VbError.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace controls {

namespace {

/// A key that asks for the menu of what has the focus: the Menu key (the platform hands it on as
/// a context menu asked for by the keyboard) or Shift+F10.
bool asksForMenuByKey(const QEvent& event) {
    if (event.type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

}  // namespace

namespace {

/// How many rows are measured for a column's widest value: the rows in view and some more.
constexpr int kMeasuredRows = 200;

}  // namespace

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
    // A header narrower than its caption ends in "...", as the values of a shortened column do
    // (headers draw none unless asked).
    header->setTextElideMode(Qt::ElideRight);
    header->setResizeContentsPrecision(kMeasuredRows);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);

    connect(header, &QHeaderView::sectionClicked, this, &ReportList::onHeaderClicked);
    connect(header, &QHeaderView::sectionResized, this, &ReportList::onSectionResized);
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
    // The view goes before the rows and records it reads. Going, a view that holds the focus
    // gives it up once it is no longer a view: the filter must not see that and take it for one.
    view_->viewport()->removeEventFilter(this);
    view_->removeEventFilter(this);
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
    fitColumnsToView();  // a caption of another length, a column more or less
    sizeHintChanged();
}

void ReportList::applyWidth(const ReportColumn& column) {
    if (!column.isVisible()) return;
    if (view_->isVisible()) {
        fitColumnsToView();
        return;
    }
    const QScopedValueRollback<bool> fitting(fitting_, true);
    view_->header()->resizeSection(column.position(), column.isResizable() ? column.width_ : fixedWidthOf(column));
}

int ReportList::fixedWidthOf(const ReportColumn& column) const {
    // The program's width, or wider where the style's margins would cut the header's image
    // (the icon column's, under styles with wide margins).
    const QHeaderView* header = view_->header();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = column.position();
    option.icon = model_->headerData(column.position(), Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
    if (option.icon.isNull()) return column.width_;
    option.rect = QRect(0, 0, column.width_, header->height());
    const int label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    const int image = header->style()->pixelMetric(QStyle::PM_SmallIconSize, &option, header);
    return column.width_ + std::max(0, image - label);
}

int ReportList::minimumWidthOf(const ReportColumn& column) const {
    if (!column.isResizable()) return fixedWidthOf(column);
    const int header = view_->header()->sectionSizeHint(column.position());
    return column.shortensValues() ? header : std::max(header, contentWidthOf(column));
}

int ReportList::shortestWidthOf(const ReportColumn& column) const {
    const QHeaderView* header = view_->header();
    constexpr int kLettersShown = 3;
    const QString shortened = column.caption().left(kLettersShown) + QChar(0x2026);
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return std::min(header->sectionSizeHint(column.position()), header->fontMetrics().horizontalAdvance(shortened) + margins);
}

int ReportList::wholeWidthOf(const ReportColumn& column) const {
    if (!column.isResizable()) return fixedWidthOf(column);
    return std::max(view_->header()->sectionSizeHint(column.position()), contentWidthOf(column));
}

int ReportList::contentWidthOf(const ReportColumn& column) const {
    if (!contentsMeasured_) {
        // Rows hidden and shown again by a filter are the same entries: what they needed stays
        // the least, so the columns keep their widths while the rows come and go.
        const QList<int> before = std::exchange(contentWidths_, {});
        const QAbstractItemView* view = view_;  // the tree view keeps its measure protected
        for (int position = 0; position < columnCount(); ++position) {
            const int measured = columns_[static_cast<size_t>(position)]->isVisible() ? view->sizeHintForColumn(position) : 0;
            contentWidths_.append(std::max(measured, before.value(position)));
        }
        contentsMeasured_ = true;
    }
    return contentWidths_.value(column.position());
}

QList<FittedColumn> ReportList::fittedColumns(QList<int>* positions) const {
    QList<FittedColumn> fitted;
    for (const auto& column : columns_) {
        if (!column->isVisible()) continue;
        const bool shortens = column->isResizable() && column->shortensValues();
        fitted.append({column->isResizable() ? column->width_ : fixedWidthOf(*column), wholeWidthOf(*column),
                       column->isResizable(), shortens ? shortestWidthOf(*column) : -1});
        if (positions) positions->append(column->position());
    }
    return fitted;
}

void ReportList::fitColumnsToView() {
    if (fitting_ || !view_->isVisible()) return;
    QList<int> positions;
    const QList<int> widths = fitColumns(fittedColumns(&positions), view_->viewport()->width());
    const QScopedValueRollback<bool> fitting(fitting_, true);
    for (qsizetype i = 0; i < positions.size(); ++i) view_->header()->resizeSection(positions[i], widths[i]);
}

QSize ReportList::sizeHint() const {
    const int frame = 2 * view_->frameWidth();
    const int scrollBar = view_->verticalScrollBar()->sizeHint().width();
    int columns = 0;
    for (const auto& column : columns_)
        if (column->isVisible()) columns += wholeWidthOf(*column);
    return QSize(columns + frame + scrollBar, QWidget::sizeHint().height());
}

void ReportList::onSectionResized(int position, int oldSize, int newSize) {
    if (fitting_ || !view_->isVisible() || position < 0 || position >= columnCount()) return;
    takeWidthFromFollowing(position, oldSize, newSize);
    // What the user made of the columns is their own width from now on.
    for (const auto& column : columns_)
        if (column->isVisible() && column->isResizable()) column->width_ = view_->header()->sectionSize(column->position());
}

void ReportList::takeWidthFromFollowing(int position, int oldSize, int newSize) {
    const QScopedValueRollback<bool> fitting(fitting_, true);
    QHeaderView* header = view_->header();
    const int wanted = std::max(newSize, minimumWidthOf(column(position)));
    int rest = wanted - oldSize;  // what the following columns give (or take, below 0)
    for (int visual = header->visualIndex(position) + 1; visual < header->count() && rest != 0; ++visual) {
        const int next = header->logicalIndex(visual);
        const ReportColumn& following = column(next);
        if (!following.isVisible() || !following.isResizable()) continue;
        const int size = header->sectionSize(next);
        const int given = std::min(rest, std::max(0, size - minimumWidthOf(following)));
        header->resizeSection(next, size - given);
        rest -= given;
    }
    // Nothing after it could give more: the column stops where the list ends.
    header->resizeSection(position, std::max(minimumWidthOf(column(position)), wanted - std::max(0, rest)));
}

void ReportList::sizeHintChanged() {
    updateGeometry();
    // A hidden list (a page not shown) does not reach its container's layout by itself; the
    // window still asks it how wide it wants to be.
    if (isHidden() && parentWidget() != nullptr) parentWidget()->updateGeometry();
}

bool ReportList::eventFilter(QObject* watched, QEvent* event) {
    const bool viewShown = watched == view_ && event->type() == QEvent::Show;
    const bool viewportResized = watched == view_->viewport() && event->type() == QEvent::Resize;
    if (viewShown || viewportResized) fitColumnsToView();
    if (watched == view_ && event->type() == QEvent::FocusIn) {
        // A key or the window's own move brought the focus; a click chooses its row itself, and
        // a window or menu handing the focus back leaves the rows as the user left them.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool given = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        if (given) takeCurrentRow();
    }
    if (watched == view_ && asksForMenuByKey(*event)) {
        openMenuAtCurrentRow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReportList::openMenuAtCurrentRow() {
    const QModelIndex current = view_->currentIndex();
    const int row = current.isValid() ? current.row() : (hasSelection() ? selectedRows().first() : -1);
    const int shownFirst = view_->header()->logicalIndexAt(0);
    if (row < 0 || shownFirst < 0) {
        userContextMenu(-1, -1, view_->viewport()->mapToGlobal(QPoint(0, 0)));
        return;
    }
    ensureVisible(row);
    // Just below the row, at its start: the menu covers the rows that follow, not this one.
    const QRect place = view_->visualRect(model_->index(row, shownFirst));
    const int itemIndex = column(current.isValid() ? current.column() : shownFirst).itemIndex();
    userContextMenu(row, itemIndex, view_->viewport()->mapToGlobal(QPoint(0, place.bottom() + 1)));
}

void ReportList::takeCurrentRow() {
    if (rowCount() == 0 || hasSelection()) return;
    const int row = focusedRow() >= 0 ? focusedRow() : 0;
    setFocusedRow(row);
    selectRow(row);
}

void ReportList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        contentWidths_.clear();
        contentsMeasured_ = false;
        fitColumnsToView();
        sizeHintChanged();
    }
}

void ReportList::populate() {
    std::vector<int> selected;
    for (int row : selectedRows()) selected.push_back(rows_[static_cast<size_t>(row)]);
    const int focused = focusedRow();
    const int focusedEntry = focused >= 0 ? rows_[static_cast<size_t>(focused)] : -1;

    populating_ = true;
    model_->beginReset();
    const int count = entries_->count();
    rows_.clear();
    rows_.reserve(static_cast<size_t>(count));
    for (int entry = 0; entry < count; ++entry) {
        if (entries_->isShown(entry)) rows_.push_back(entry);
    }
    sortRows();
    rowOfEntry_.assign(static_cast<size_t>(count), -1);
    for (size_t row = 0; row < rows_.size(); ++row) rowOfEntry_[static_cast<size_t>(rows_[row])] = static_cast<int>(row);
    model_->endReset();
    restoreSelection(selected, focusedEntry);
    populating_ = false;
    contentsMeasured_ = false;
    fitColumnsToView();
    sizeHintChanged();
    emit populated();
    if (view_->hasFocus()) takeCurrentRow();
}

void ReportList::sortRows() {
    if (sortColumn_ < 0) return;
    entries_->sortByItem(rows_, column(sortColumn_).itemIndex(), sortAscending_);
}

void ReportList::restoreSelection(const std::vector<int>& entries, int focused) {
    std::vector<int> rows;
    for (const int entry : entries) {
        if (entryRow(entry) >= 0) rows.push_back(entryRow(entry));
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
    if (focused >= 0 && entryRow(focused) >= 0) {
        view_->selectionModel()->setCurrentIndex(model_->index(entryRow(focused), 0), QItemSelectionModel::NoUpdate);
    }
}

ReportList::Place ReportList::place() const {
    Place place;
    for (const int row : selectedRows()) place.selected.append(entries_->keyOf(rows_[static_cast<size_t>(row)]));
    const int focused = focusedRow();
    if (focused >= 0) place.focused = entries_->keyOf(rows_[static_cast<size_t>(focused)]);
    return place;
}

void ReportList::returnTo(const Place& place) {
    if (place.selected.isEmpty() && !place.focused) return;
    const QSet<qint64> selectedKeys(place.selected.begin(), place.selected.end());
    std::vector<int> selected;
    int focused = -1;
    for (const int entry : rows_) {
        const qint64 key = entries_->keyOf(entry);
        if (selectedKeys.contains(key)) selected.push_back(entry);
        if (place.focused == key && focused < 0) focused = entry;
    }
    if (selected.empty() && focused < 0) return;
    restoreSelection(selected, focused);
}

void ReportList::setSortColumn(int position, bool ascending) {
    if (position < -1 || position >= columnCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
    sortColumn_ = position;
    sortAscending_ = ascending;
    QHeaderView* header = view_->header();
    header->setSortIndicatorShown(position >= 0);
    if (position >= 0) header->setSortIndicator(position, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    fitColumnsToView();  // the sort mark takes room in the headers
}

void ReportList::onHeaderClicked(int position) {
    setSortColumn(position, position == sortColumn_ ? !sortAscending_ : true);
    populate();
}

void ReportList::checkRow(int row) const {
    if (row < 0 || row >= rowCount()) vb::Raise(vb::err::kSubscriptOutOfRange);
}

int ReportList::rowEntry(int row) const {
    checkRow(row);
    return rows_[static_cast<size_t>(row)];
}

int ReportList::entryRow(int entry) const {
    if (entry < 0 || static_cast<size_t>(entry) >= rowOfEntry_.size()) return -1;
    return rowOfEntry_[static_cast<size_t>(entry)];
}

ReportRecord& ReportList::rowRecord(int row) const {
    checkRow(row);
    if (!showsRecords()) vb::Raise(vb::err::kInvalidProcedureCall, QStringLiteral("The list shows no records"));
    return records_.at(rows_[static_cast<size_t>(row)]);
}

int ReportList::rowOf(const ReportRecord& record) const {
    if (record.owner_ != this || !showsRecords()) return -1;
    return entryRow(records_.indexOf(record));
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

bool ReportList::hasSelection() const { return view_->selectionModel()->hasSelection(); }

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

void ReportList::userToggleCheck(int row, int itemIndex) {
    if (!entries_->toggleCheck(rowEntry(row), itemIndex)) return;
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

void ReportList::takeRowOut(int row) {
    model_->beginRemoveRow(row);
    rowOfEntry_[static_cast<size_t>(rows_[static_cast<size_t>(row)])] = -1;
    rows_.erase(rows_.begin() + row);
    for (size_t i = static_cast<size_t>(row); i < rows_.size(); ++i) rowOfEntry_[static_cast<size_t>(rows_[i])] = static_cast<int>(i);
    model_->endRemoveRow();
    // The keys keep a row to act on.
    if (view_->hasFocus()) takeCurrentRow();
}

void ReportList::takeEntryOut(int entry) {
    const int row = entryRow(entry);
    if (row >= 0) takeRowOut(row);
}

void ReportList::removeEntry(int entry) {
    takeEntryOut(entry);
    entries_->remove(entry);
}

void ReportList::entryChanged(int entry) {
    if (entryRow(entry) >= 0) repaintRows();
}

void ReportList::clearRows() {
    model_->beginReset();
    rows_.clear();
    rowOfEntry_.clear();
    model_->endReset();
    // Other entries come: their values are measured afresh.
    contentWidths_.clear();
    contentsMeasured_ = false;
}

void ReportList::removeAll() {
    clearRows();
    entries_->removeAll();
}

void ReportList::setEntries(std::unique_ptr<ReportEntries> entries) {
    clearRows();
    ownEntries_ = std::move(entries);
    entries_ = ownEntries_ ? ownEntries_.get() : &recordEntries_;
}

void ReportList::recordRemoved(int index) {
    if (!showsRecords()) return;
    takeEntryOut(index);
    // The records after it move down by one.
    for (int& entry : rows_)
        if (entry > index) --entry;
    if (static_cast<size_t>(index) < rowOfEntry_.size()) rowOfEntry_.erase(rowOfEntry_.begin() + index);
}

void ReportList::recordsRemoved() {
    if (showsRecords()) clearRows();
}

void ReportList::recordsReordered(const std::vector<int>& order) {
    if (!showsRecords()) return;
    // The rows keep their records: each takes the record's new index.
    std::vector<int> indexNow(order.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) indexNow[static_cast<size_t>(order[i])] = static_cast<int>(i);
    for (int& entry : rows_)
        if (static_cast<size_t>(entry) < indexNow.size()) entry = indexNow[static_cast<size_t>(entry)];
    std::vector<int> rowOf(order.size(), -1);
    for (size_t row = 0; row < rows_.size(); ++row) rowOf[static_cast<size_t>(rows_[row])] = static_cast<int>(row);
    rowOfEntry_ = std::move(rowOf);
}

}  // namespace controls
