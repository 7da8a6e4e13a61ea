/*
 * Reads previews from the database in two ways: a single row's is built from its field values,
 * while a search lets the query make every row's preview and matches it as UTF-8. A search falls
 * back to the single-row way for rows whose preview does not come as UTF-8 text.
 */
#include "ui/main/StoredPreviews.h"

#include "ui/main/OccurrenceRows.h"
#include "ui/main/SearchText.h"

#include "core/PreferenceState.h"
#include "runtime/dao/BusyWait.h"
#include "runtime/dao/Recordset.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/StorageState.h"

#include <algorithm>

namespace mainwindow {

namespace {

/// The columns a preview is made of.
const QString kPreviewColumns = QStringLiteral(
    "ID, AcionType, Note, TaskObjectPath, EmailSubject, EmailMessage, SoundType, SoundPath");

}  // namespace

QString StoredPreviews::previewOf(qint32 rowId) const {
    dao::Recordset rows = gDatabase.OpenRecordset(QStringLiteral("SELECT ") + kPreviewColumns + QStringLiteral(" FROM ") +
                                                      OccurrenceTable(log_) +
                                                      QStringLiteral(" WHERE ID = ?"),
                                                  dao::dbOpenForwardOnly, {vb::Variant(rowId)});
    QString preview;
    // An ID the table no longer has leaves the preview empty.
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
    // The connection fails at once instead of waiting for another program's lock.
    const dao::BusyWaitFor noWait(gDatabase, 0);
    // noWait lives until this call has returned, so the whole read runs under the zero wait.
    return previewOf(rowId);
}

std::vector<qint32> StoredPreviews::rowsMatching(const QString& text) const {
    QString sql = QStringLiteral("SELECT ID, ") + OccurrencePreviewSql(log_) + QStringLiteral(" FROM ") +
                  OccurrenceTable(log_);
    // The default sound is bound first, so the date added below is ?2; the order of the two must
    // stay.
    dao::Params parameters{vb::Variant(gDefaultSound)};
    if (from_) {
        sql += QStringLiteral(" WHERE ExecutedTime >= ?2");
        parameters.push_back(vb::Variant(*from_));
    }
    const SearchText search(text);
    std::vector<qint32> matching;
    // Rows stored otherwise than the program stores them get their preview from their values.
    std::vector<qint32> readWhole;
    dao::Recordset rows = gDatabase.OpenRecordset(sql, dao::dbOpenForwardOnly, parameters);
    for (; !rows.Eof(); rows.MoveNext()) {
        const std::optional<QByteArrayView> preview = rows.Utf8(1);
        if (!preview) readWhole.push_back(rows.Fields(0).Value().toLong());
        else if (search.matchesUtf8(*preview)) matching.push_back(rows.Fields(0).Value().toLong());
    }
    // The scan is finished and closed before previewOf opens a query of its own for each row set
    // aside.
    rows.Close();
    for (const qint32 id : readWhole)
        if (search.matches(previewOf(id))) matching.push_back(id);
    // Rows read whole are appended after the others, so the IDs are put in ascending order here: 4
    // and 9 from the scan, then 7, become 4, 7, 9.
    std::sort(matching.begin(), matching.end());
    return matching;
}

}  // namespace mainwindow
