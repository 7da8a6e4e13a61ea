#pragma once
// The preview texts of the due list's or the history's rows, read from the connected task
// database where the list does not hold them (PreviewTexts): one row's for its tooltip, every
// row's of the list at once for the search bar once the held texts were given up.

#include "ui/main/OccurrenceEntries.h"

#include "runtime/vb/VbDate.h"

#include <optional>

namespace mainwindow {

class StoredPreviews final : public OccurrencePreviews {
public:
    /// The rows of TasksLog (`log`) or TasksShow.
    explicit StoredPreviews(bool log) : log_(log) {}

    /// The list holds the rows from this ExecutedTime on (nothing: every row).
    void setFrom(std::optional<vb::VbDate> from) { from_ = from; }

    QString previewOf(qint32 rowId) const override;
    /// Read without waiting for another program that holds the file: a tooltip never keeps the
    /// window waiting.
    QString toolTipOf(qint32 rowId) const override;
    /// The database makes each row's preview and the search bar's rule matches it as read: no
    /// row becomes a record, and the previews of the rows that do not match are never strings.
    std::vector<qint32> rowsMatching(const QString& text) const override;

private:
    const bool log_;
    std::optional<vb::VbDate> from_;
};

}  // namespace mainwindow
