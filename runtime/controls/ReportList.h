#pragma once
// The report list: entries (its own records, or entries of the program's, see ReportEntries.h)
// shown as rows, and columns that show one item index each in an order of their own.
//
// What windows may rely on:
// - Records (records()) are kept in record order, hidden ones included. Rows are the shown
//   entries as displayed, numbered 0..rowCount()-1 from the top. The two only meet through
//   rowEntry(row) and entryRow(entry), and for records rowRecord(row) and rowOf(record).
// - A list may show entries of the program's instead of its records (setEntries): a large list
//   keeps compact entries and makes a cell's texts when it is drawn. Its records then stay
//   empty and unused, and the program tells the list what changed (ReportEntries.h).
// - populate() rebuilds the rows from the shown entries, sorted by the sort column's item
//   values (stable, so equal values keep entry order; without a sort column, entry order).
//   Adding entries, hiding or showing them and changing values show only after populate().
//   Removing a record (or taking an entry out) takes its row out at once. The selection and
//   the focused row follow their entries through populate() when they are still shown; across
//   a refill (the entries replaced) they follow their keys where the program keeps the list's
//   place (place(), returnTo()).
// - A list with rows that holds the keyboard focus has a current row: when a key or the window
//   gives it the focus (not a click, which chooses its own row, nor a window or menu handing
//   the focus back), or its rows are rebuilt while it has the focus, and no row is selected,
//   its focused row (the first where none is) becomes focused and selected, so that the keys
//   have a row to act on (selectionChanged follows).
// - Columns are added with the item index they show; a column's position (the order of
//   adding) is how the program addresses it (column(position)), whatever order the user
//   dragged them into. Hidden columns are never shown; their items are data only.
// - Sorting compares values, not captions (ReportSortKey.h). The user sorts by clicking a
//   header (a second click reverses the order); that re-populates at once.
// - Layout text: saveLayout() gives the column order, widths and sort as text, loadLayout()
//   lays such a text over the columns (re-populating when it changes the sort of shown rows).
//   The empty text changes nothing; a text that does not fit the columns is ignored (returns
//   false), never an error.
// - Item changes through ReportRecord::item() show at the next repaint, without populate().
// - Events, all emitted synchronously on the UI thread, with the displayed row and the item
//   index of the column concerned:
//     itemCheck(row, item)        after the user changed a check box (the item already holds
//                                 the new state);
//     rowDoubleClick(row, item)   after a double click on a row;
//     contextMenu(row, item, pos) once per right click (or context-menu key), pos on the
//                                 screen: row and item are -1 on the empty area; on a row
//                                 the row is focused first, and selected alone when it was
//                                 not selected (a selected row keeps the selection);
//     selectionChanged()          when the selection changes, except inside populate();
//     populated()                 after populate() rebuilt the rows (the selection may differ).
//   The handler may change, remove and re-populate records; it must not destroy the list
//   (a window that closes from such a handler does so after it returns, e.g. deleteLater).
// - Column widths: the shown columns fill the list's width, sharing it in proportion to their
//   own widths (setWidth, a layout or the user's dragging), and none is narrower than its
//   header and the values of its rows (the list scrolls sideways when even that does not fit;
//   a column that shortens its values keeps only its header whole, see ReportColumn.h).
//   Dragging a column's edge takes the width from the columns after it. Until the list is
//   shown, every column has exactly its own width. Columns that do not resize keep theirs.
//   sizeHint() is the width at which every shown column is whole.
// - Cell style hook (records): called for every cell the list draws, it may strike the text
//   out or change bold and colour; it must not change records. Entries of the program's draw
//   their cells as they say.
// - Tooltips: a text shortened to fit its column shows whole; elsewhere a row shows what its
//   entry gives (ReportEntries::toolTipOf).
// - The user actions (userToggleCheck, userDoubleClick, userContextMenu) are what the mouse
//   and keyboard call; tests drive the list through them with the same effect.
// - Row or column arguments outside their range raise run-time error 9, except where a
//   function says what it does with -1.

#include "runtime/controls/ColumnFit.h"
#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/ReportLayout.h"
#include "runtime/controls/ReportRecordEntries.h"
#include "runtime/controls/ReportRecords.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTreeView;

namespace controls {

class ReportListModel;

class ReportList : public QWidget {
    Q_OBJECT

public:
    explicit ReportList(QWidget* parent = nullptr);
    ~ReportList() override;

    // Icons of rows and headers, numbered in the order added.
    int addIcon(const QIcon& icon);
    int iconCount() const { return static_cast<int>(icons_.size()); }

    ReportColumn& addColumn(int itemIndex, const QString& caption, int width, bool resizable);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    ReportColumn& column(int position) const;

    ReportRecords& records() { return records_; }
    const ReportRecords& records() const { return records_; }
    void populate();

    /// Shows `entries` instead of the records from now on; the list holds them. The rows go
    /// until the next populate().
    void setEntries(std::unique_ptr<ReportEntries> entries);
    /// The entries shown: the program's, or the records.
    ReportEntries& entries() const { return *entries_; }
    /// Every entry goes, and with it every row, at once (the records, or the entries given).
    void removeAll();
    /// The entry's row goes at once (the rows after it move up); the entry keeps its number.
    void takeEntryOut(int entry);
    /// The entry goes, and its row at once (ReportEntries::remove).
    void removeEntry(int entry);
    /// What the entry shows changed (entries of the program's): its row is drawn again.
    void entryChanged(int entry);

    /// Sorts by the column at `position` (-1: record order) from the next populate() on.
    void setSortColumn(int position, bool ascending = true);
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    /// The entry that row `row` shows.
    int rowEntry(int row) const;
    /// The entry's row, -1 when it has none (hidden, or not yet populated).
    int entryRow(int entry) const;
    /// The record that row `row` shows (a list that shows its records; error 5 for another).
    ReportRecord& rowRecord(int row) const;
    /// The record's row, -1 when it has none (hidden, not yet populated, or another list's).
    int rowOf(const ReportRecord& record) const;
    /// The row after `row`, -1 after the last one.
    int nextRow(int row) const;
    /// The selected rows from the top; the first one is the one the commands act on.
    QList<int> selectedRows() const;
    bool hasSelection() const;
    /// Makes `row` the only selected row; -1 clears the selection.
    void selectRow(int row);
    void setRowSelected(int row, bool selected);
    /// The row with the keyboard focus, -1 for none.
    int focusedRow() const;
    void setFocusedRow(int row);
    void ensureVisible(int row);
    /// Gives the list a current, selected row where it has rows but none selected (as the
    /// keyboard finds it when it comes to the list).
    void takeCurrentRow();

    /// Where the user is in the list, by the keys of the entries (ReportEntries::keyOf).
    struct Place {
        QList<qint64> selected;
        std::optional<qint64> focused;
    };
    Place place() const;
    /// Selects and focuses the rows whose entries have the place's keys, as far as the list
    /// shows them; nothing changes where it shows none of them.
    void returnTo(const Place& place);

    QString saveLayout() const;
    bool loadLayout(const QString& text);

    void setCellStyleHook(ReportCellStyleHook hook) { recordEntries_.setStyleHook(std::move(hook)); }

    // The user's actions.
    void userToggleCheck(int row, int itemIndex);
    void userDoubleClick(int row, int itemIndex);
    void userContextMenu(int row, int itemIndex, QPoint globalPos);

    /// The view that draws the list (for geometry and painting; windows use the list's API).
    QTreeView* view() const { return view_; }

    QSize sizeHint() const override;

signals:
    void itemCheck(int row, int itemIndex);
    void rowDoubleClick(int row, int itemIndex);
    void contextMenu(int row, int itemIndex, QPoint globalPos);
    void selectionChanged();
    void populated();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ReportRecord;
    friend class ReportRecords;
    friend class ReportColumn;
    friend class ReportListModel;

    void checkRow(int row) const;
    void repaintRows();
    bool showsRecords() const { return entries_ == &recordEntries_; }
    // What the records tell the list while it shows them.
    void recordRemoved(int index);
    void recordsRemoved();
    void recordsReordered(const std::vector<int>& order);
    /// Takes the row out; the model is told.
    void takeRowOut(int row);
    void clearRows();
    void applyColumn(const ReportColumn& column);
    void applyWidth(const ReportColumn& column);
    /// The shown columns' widths and minimums, in position order, and their positions.
    QList<FittedColumn> fittedColumns(QList<int>* positions = nullptr) const;
    /// The width of a column that does not resize.
    int fixedWidthOf(const ReportColumn& column) const;
    /// The narrowest the user may drag a column: its header, and its values unless it shortens them.
    int minimumWidthOf(const ReportColumn& column) const;
    /// The narrowest a column that shortens its texts may be where the list is too narrow for
    /// every column whole: the first letters of its header and "...".
    int shortestWidthOf(const ReportColumn& column) const;
    /// The width at which its header and values are whole.
    int wholeWidthOf(const ReportColumn& column) const;
    int contentWidthOf(const ReportColumn& column) const;
    /// Shares the view's width among the shown columns (nothing while the list is hidden).
    void fitColumnsToView();
    void onSectionResized(int position, int oldSize, int newSize);
    void sizeHintChanged();
    /// The user dragged a column to `newSize`: the columns after it give or take the difference.
    void takeWidthFromFollowing(int position, int oldSize, int newSize);
    void applyLayout(const ReportLayout& layout);
    void sortRows();
    /// Selects the rows of `entries` and focuses that of `focused` (-1: none).
    void restoreSelection(const std::vector<int>& entries, int focused);
    /// The menu a key asks for (Shift+F10, the Menu key): that of the current row, opened at the
    /// row; the empty area's where the list has no current row.
    void openMenuAtCurrentRow();
    void onHeaderClicked(int position);

    QTreeView* view_;
    ReportListModel* model_;
    QList<QIcon> icons_;
    std::vector<std::unique_ptr<ReportColumn>> columns_;
    ReportRecords records_;
    ReportRecordEntries recordEntries_{records_};
    std::unique_ptr<ReportEntries> ownEntries_;
    ReportEntries* entries_ = &recordEntries_;
    /// The entry of each row, and the row of each entry (-1: none) as populate() left them.
    std::vector<int> rows_;
    std::vector<int> rowOfEntry_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool populating_ = false;
    bool fitting_ = false;
    /// The widest value of each column among the rows, measured when next needed.
    mutable QList<int> contentWidths_;
    mutable bool contentsMeasured_ = false;
};

}  // namespace controls
