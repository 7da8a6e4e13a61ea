#include "ui/main/OccurrenceRows.h"

#include "ui/main/ListTexts.h"

#include "ui/editor/TaskRowMapping.h"

#include "runtime/vb/VbError.h"

#include <QSet>

#include <exception>
#include <optional>
#include <utility>

namespace mainwindow {

namespace {

/// The rows left out of the lists because a time of theirs is no date, by table: each is
/// reported the first time a fill meets it, not at every fill.
QSet<std::pair<bool, qint32>>& leftOutRows() {
    static QSet<std::pair<bool, qint32>> rows;
    return rows;
}

/// Builds one entry, noting what is missing or unreadable.
class OccurrenceEntryBuilder {
public:
    OccurrenceEntryBuilder(const OccurrenceFields& fields, bool log, OddRows& odd)
        : f_(fields), odd_(odd), log_(log), id_(fields.key.rowId().value_or(0)),
          table_(OccurrenceTable(log)) {
        entry_.key = fields.key;
        // Carried out without the user (or with an action that cannot be read): never shown.
        if (!log) entry_.neverShown = !isMessage(fields.task.AcionType);
    }

    /// Nothing when a time of the row is no date.
    std::optional<OccurrenceEntry> build() {
        if (!readTimes()) return std::nullopt;
        setIcon();
        setKind();
        setPlan();
        return entry_;
    }

private:
    static bool isMessage(const vb::Variant& actionType) {
        try {
            return IsMessageAction(actionType);
        } catch (const vb::VbError&) {
            return false;  // noted with the icon
        }
    }

    void setIcon() {
        if (f_.task.AcionType.isNull()) odd_.noteNull(id_, table_, "AcionType");
        else odd_.attempt(id_, [&] { entry_.icon = editor::ListIcon(f_.task); });
    }

    void setKind() {
        if (f_.task.Type.isNull()) odd_.noteNull(id_, table_, "Type");
        else odd_.attempt(id_, [&] { entry_.type = f_.task.Type.toInteger(); });
    }

    /// The date of a field; nothing when it is Null (noted when the row needs it) or no date
    /// (its error kept in `noDate`).
    std::optional<vb::VbDate> dateOf(const vb::Variant& value, const char* field, bool needed,
                                     std::exception_ptr& noDate) {
        if (value.isNull()) {
            if (needed) odd_.noteNull(id_, table_, field);
            return std::nullopt;
        }
        try {
            return value.toDate();
        } catch (const vb::VbError&) {
            if (!noDate) noDate = std::current_exception();
        }
        return std::nullopt;
    }

    /// Reads the row's three times. A time that is there but no date (a year past 9999, a
    /// number past every date, text of another kind) leaves the whole row out: what the row
    /// stands for is unknown, and nothing may act on it. Reported the first time it is met.
    bool readTimes() {
        std::exception_ptr noDate;
        entry_.eventTime = dateOf(f_.eventTime, "EventTime", true, noDate);
        entry_.executedTime = dateOf(f_.executedTime, "ExecutedTime", true, noDate);
        entry_.plannedTime = dateOf(f_.plannedTime, "PlannedTime", false, noDate);
        if (!noDate) return true;
        if (!leftOutRows().contains({log_, id_})) {
            leftOutRows().insert({log_, id_});
            odd_.note(id_, noDate);
        }
        return false;
    }

    void setPlan() {
        qint16 option = -1;
        if (!f_.task.PlannedOptions.isNull()) odd_.attempt(id_, [&] { option = f_.task.PlannedOptions.toInteger(); });
        if (option == scheduler::poNextStart) entry_.startupPlan = OccurrenceEntry::StartupPlan::NextStart;
        if (option == scheduler::poEachStart) entry_.startupPlan = OccurrenceEntry::StartupPlan::EachStart;
    }

    const OccurrenceFields& f_;
    OddRows& odd_;
    const bool log_;
    const qint32 id_;
    const QString table_;
    OccurrenceEntry entry_;
};

}  // namespace

const QString kOccurrenceColumns = QStringLiteral(
    "ID, Type, Note, PlannedOptions, AcionType, TaskActionIsRun, TaskObjectPath, EmailSubject, EmailMessage, "
    "SoundType, SoundPath, EventTime, ExecutedTime, PlannedTime");

QString OccurrenceTable(bool log) { return log ? QStringLiteral("TasksLog") : QStringLiteral("TasksShow"); }

OccurrenceFields OccurrenceFieldsOf(const scheduler::OccurrenceRow& row) {
    OccurrenceFields fields;
    fields.key = row.key;
    fields.task = row.task;
    fields.task.ID = row.key.rowId().value_or(0);
    fields.eventTime = row.EventTime;
    fields.executedTime = row.ExecutedTime;
    fields.plannedTime = row.PlannedTime;
    return fields;
}

OccurrenceReader::OccurrenceReader(const dao::Recordset& rows)
    : task_(rows), eventTime_(rows.Fields(u"EventTime").OrdinalPosition()),
      executedTime_(rows.Fields(u"ExecutedTime").OrdinalPosition()),
      plannedTime_(rows.Fields(u"PlannedTime").OrdinalPosition()) {}

void OccurrenceReader::readInto(OccurrenceFields& fields) const {
    task_.readInto(fields.task, row_);
    fields.key = scheduler::OccurrenceKey::row(fields.task.ID);
    fields.eventTime = std::move(row_[size_t(eventTime_)]);
    fields.executedTime = std::move(row_[size_t(executedTime_)]);
    fields.plannedTime = std::move(row_[size_t(plannedTime_)]);
}

std::optional<OccurrenceEntry> OccurrenceEntryOf(const OccurrenceFields& fields, bool log, OddRows& odd) {
    return OccurrenceEntryBuilder(fields, log, odd).build();
}

void ForgetLeftOutRows() { leftOutRows().clear(); }

QString OccurrencePreviewOf(const OccurrenceFields& fields, bool log, OddRows* odd) {
    const qint32 id = fields.key.rowId().value_or(0);
    const char* nullField = nullptr;
    QString preview;
    OddRows unused;
    OddRows& noted = odd != nullptr ? *odd : unused;
    noted.attempt(id, [&] {
        if (log || IsMessageAction(fields.task.AcionType)) preview = EntryTextOf(fields.task, &nullField);
    });
    if (nullField != nullptr) noted.noteNull(id, OccurrenceTable(log), nullField);
    return preview;
}

bool PreviewIsTheDefaultSound(const OccurrenceFields& fields, bool log) {
    // A due reminder's preview is its message, or empty.
    if (!log) return false;
    try {
        return EntryTextIsTheDefaultSound(fields.task);
    } catch (const vb::VbError&) {
        return false;  // an action or a sound kind that is no number: its preview is noted odd
    }
}

QString OccurrencePreviewSql(bool log) {
    if (log) return EntryTextSql();
    return QStringLiteral("CASE %1 WHEN 1 THEN %2 WHEN 0 THEN '' END").arg(IsMessageActionSql(), EntryTextSql());
}

}  // namespace mainwindow
