#include "ui/main/StoredPreviews.h"

#include "ui/main/ListRow.h"
#include "ui/main/OccurrenceRows.h"

#include "runtime/dao/Recordset.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/StorageState.h"

#include <algorithm>

namespace mainwindow {

namespace {

/// The columns a preview is made of.
const QString kPreviewColumns = QStringLiteral(
    "ID, AcionType, Note, TaskObjectPath, EmailSubject, EmailMessage, SoundType, SoundPath");

/// The connection fails at once instead of waiting for another program's lock, while it lives.
class BusyWaitSetAside {
public:
    explicit BusyWaitSetAside(const dao::Database& database) : database_(database), wait_(database.BusyWait()) {
        database_.SetBusyWait(0);
    }
    ~BusyWaitSetAside() { database_.SetBusyWait(wait_); }
    BusyWaitSetAside(const BusyWaitSetAside&) = delete;
    BusyWaitSetAside& operator=(const BusyWaitSetAside&) = delete;

private:
    const dao::Database& database_;
    const qint32 wait_;
};

}  // namespace

QString StoredPreviews::previewOf(qint32 rowId) const {
    dao::Recordset rows = gDatabase.OpenRecordset(QStringLiteral("SELECT ") + kPreviewColumns + QStringLiteral(" FROM ") +
                                                      OccurrenceTable(log_) +
                                                      QStringLiteral(" WHERE ID = ?"),
                                                  dao::dbOpenForwardOnly, {vb::Variant(rowId)});
    QString preview;
    if (!rows.Eof()) {
        OccurrenceFields fields;
        scheduler::TaskRecordReader(rows).readInto(fields.task);
        fields.key = scheduler::OccurrenceKey::row(rowId);
        preview = OccurrencePreviewOf(fields, log_);
    }
    rows.Close();
    return preview;
}

QString StoredPreviews::toolTipOf(qint32 rowId) const {
    const BusyWaitSetAside noWait(gDatabase);
    return previewOf(rowId);
}

std::vector<qint32> StoredPreviews::rowsMatching(const QString& text) const {
    QString sql = QStringLiteral("SELECT ") + kPreviewColumns + QStringLiteral(" FROM ") +
                  OccurrenceTable(log_);
    if (from_) sql += QStringLiteral(" WHERE ExecutedTime >= ?");
    dao::Recordset rows = from_ ? gDatabase.OpenRecordset(sql, dao::dbOpenForwardOnly, {*from_})
                                : gDatabase.OpenRecordset(sql, dao::dbOpenForwardOnly);
    std::vector<qint32> matching;
    const scheduler::TaskRecordReader reader(rows);
    OccurrenceFields fields;
    for (; !rows.Eof(); rows.MoveNext()) {
        reader.readInto(fields.task);
        fields.key = scheduler::OccurrenceKey::row(fields.task.ID);
        if (MatchesSearchText(OccurrencePreviewOf(fields, log_), text)) matching.push_back(fields.task.ID);
    }
    rows.Close();
    std::sort(matching.begin(), matching.end());
    return matching;
}

}  // namespace mainwindow
