#pragma once
// The Qt item model behind a report list's view: one model row per displayed row, one model
// column per report column (by position). It reads the list's rows and asks the entries for a
// cell when the view asks for it; the list tells it when rows or columns change.

#include "runtime/controls/ReportEntries.h"

#include <QAbstractTableModel>

namespace controls {

class ReportList;

class ReportListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ReportListModel(ReportList& list);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What the list does to its rows and columns, announced to the view.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginRemoveRow(int row) { beginRemoveRows({}, row, row); }
    void endRemoveRow() { endRemoveRows(); }
    void beginAddColumn(int position) { beginInsertColumns({}, position, position); }
    void endAddColumn() { endInsertColumns(); }
    void headerChanged(int position) { emit headerDataChanged(Qt::Horizontal, position, position); }
    void cellChanged(int row, int position) { emit dataChanged(index(row, position), index(row, position)); }

private:
    /// The entry and item index of a cell; false outside the rows and columns.
    bool locate(const QModelIndex& index, int& entry, int& itemIndex) const;
    QVariant fontOf(const ReportCellStyle& style) const;
    /// Whether the cell's text in a column that shortens its values ends in "..." there.
    bool isShortened(const QModelIndex& index, const ReportCell& cell) const;

    ReportList& list_;
};

}  // namespace controls
