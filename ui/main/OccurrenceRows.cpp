#include "ui/main/OccurrenceRows.h"

#include "ui/main/ListTexts.h"

#include "ui/editor/TaskRowMapping.h"

#include "texts/InterfaceTexts.h"

#include <QSet>

#include <optional>
#include <utility>

namespace mainwindow {

namespace {

namespace item = occurrenceitem;

const QColor kLateColor = QColor::fromRgb(255, 0, 0);
const QColor kAheadColor = QColor::fromRgb(0, 128, 0);
const QColor kOffPlanColor = QColor::fromRgb(128, 128, 128);

/// The rows left out of the lists because a time of theirs is no date, by table: each is
/// reported the first time a fill meets it, not at every fill.
QSet<std::pair<bool, qint32>>& leftOutRows() {
    static QSet<std::pair<bool, qint32>> rows;
    return rows;
}

/// Builds one row, noting what is missing or unreadable.
class OccurrenceRowBuilder {
public:
    /// Builds into `row`, whatever it held before (its cells keep their storage).
    OccurrenceRowBuilder(ListRow& row, const OccurrenceFields& fields, bool log, ListDateTexts& dates, OddRows& odd)
        : f_(fields), log_(log), dates_(dates), odd_(odd), id_(fields.task.ID),
          table_(log ? QStringLiteral("TasksLog") : QStringLiteral("TasksShow")), row_(row) {
        row_.tag = id_;
        row_.previewText.clear();
        row_.visible = true;
        row_.cells.assign(item::kCount, ListCell());
    }

    /// False, and nothing built, when a time of the row is no date.
    bool build(const ListFilter& filter) {
        if (!readTimes()) return false;
        setIcon();
        setKind();
        setTimes();
        setPreview();
        if (!PassesFilter(row_.previewText, filter)) row_.visible = false;
        return true;
    }

private:
    /// Reads the row's three times. A time that is there but no date (a year past 9999, a
    /// number past every date, text of another kind) leaves the whole row out: what the row
    /// stands for is unknown, and nothing may act on it. Reported the first time it is met.
    bool readTimes() {
        std::exception_ptr noDate;
        event_ = dateOf(f_.eventTime, "EventTime", true, noDate);
        executed_ = dateOf(f_.executedTime, "ExecutedTime", true, noDate);
        planned_ = dateOf(f_.plannedTime, "PlannedTime", false, noDate);
        if (!noDate) return true;
        if (!leftOutRows().contains({log_, id_})) {
            leftOutRows().insert({log_, id_});
            odd_.note(id_, noDate);
        }
        return false;
    }

    ListCell& cell(int index) { return row_.cells[size_t(index)]; }

    void setIcon() {
        int icon = 0;
        if (f_.task.AcionType.isNull()) odd_.noteNull(id_, table_, "AcionType");
        else odd_.attempt(id_, [&] { icon = editor::ListIcon(f_.task); });
        cell(item::kIcon).icon = icon;
        cell(item::kIcon).value = qint16(icon);
    }

    void setKind() {
        ListCell& kind = cell(item::kKind);
        kind.bold = true;
        kind.value = f_.task.Type;
        if (f_.task.Type.isNull()) odd_.noteNull(id_, table_, "Type");
        else odd_.attempt(id_, [&] { kind.caption = KindNameOf(f_.task.Type); });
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

    /// A date cell; the text of an equal date of the row is taken again rather than made anew.
    void setDate(ListCell& target, const std::optional<vb::VbDate>& date, const ListCell* same) {
        if (!date) return;
        target.value = *date;
        if (same != nullptr) target.caption = same->caption;
        else odd_.attempt(id_, [&] { target.caption = dates_.text(*date); });
    }

    void setTimes() {
        const std::optional<vb::VbDate>& event = event_;
        const std::optional<vb::VbDate>& executed = executed_;
        const std::optional<vb::VbDate>& planned = planned_;
        ListCell& eventCell = cell(item::kEventTime);
        ListCell& executedCell = cell(item::kExecutedTime);
        ListCell& plannedCell = cell(item::kPlannedTime);
        eventCell.bold = true;
        setDate(eventCell, event, nullptr);
        setDate(executedCell, executed, executed == event ? &eventCell : nullptr);
        if (event && executed && *event != *executed) eventCell.textColor = *event < *executed ? kLateColor : kAheadColor;
        qint16 option = -1;
        if (!f_.task.PlannedOptions.isNull()) odd_.attempt(id_, [&] { option = f_.task.PlannedOptions.toInteger(); });
        if (option == scheduler::poNextStart || option == scheduler::poEachStart) {
            plannedCell.caption = option == scheduler::poNextStart ? lggAtNextStartup : lggAtEachStartup;
            plannedCell.value = plannedCell.caption;
        } else {
            setDate(plannedCell, planned, planned == executed ? &executedCell : nullptr);
        }
        if (planned && executed && *planned != *executed) {
            eventCell.mark = kOffPlanMark;
            plannedCell.textColor = kOffPlanColor;
        }
    }

    void setPreview() {
        if (!log_ && !IsMessageAction(f_.task.AcionType)) {
            // Carried out without the user: never shown, and nothing to match.
            row_.visible = false;
            return;
        }
        const char* nullField = nullptr;
        odd_.attempt(id_, [&] { row_.previewText = EntryTextOf(f_.task, &nullField); });
        if (nullField != nullptr) odd_.noteNull(id_, table_, nullField);
    }

    const OccurrenceFields& f_;
    const bool log_;
    ListDateTexts& dates_;
    OddRows& odd_;
    const qint32 id_;
    const QString table_;
    ListRow& row_;
    std::optional<vb::VbDate> event_, executed_, planned_;
};

}  // namespace

const QString kOccurrenceColumns = QStringLiteral(
    "ID, Type, Note, PlannedOptions, AcionType, TaskActionIsRun, TaskObjectPath, EmailSubject, EmailMessage, "
    "SoundType, SoundPath, EventTime, ExecutedTime, PlannedTime");

OccurrenceFields OccurrenceFieldsOf(const scheduler::OccurrenceRow& row) {
    OccurrenceFields fields;
    fields.task = row.task;
    fields.task.ID = row.ID;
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
    fields.eventTime = std::move(row_[size_t(eventTime_)]);
    fields.executedTime = std::move(row_[size_t(executedTime_)]);
    fields.plannedTime = std::move(row_[size_t(plannedTime_)]);
}

std::optional<ListRow> OccurrenceListRow(const OccurrenceFields& fields, bool log, const ListFilter& filter,
                                         ListDateTexts& dates, OddRows& odd) {
    ListRow row;
    if (!BuildOccurrenceListRow(row, fields, log, filter, dates, odd)) return std::nullopt;
    return row;
}

bool BuildOccurrenceListRow(ListRow& row, const OccurrenceFields& fields, bool log, const ListFilter& filter,
                            ListDateTexts& dates, OddRows& odd) {
    return OccurrenceRowBuilder(row, fields, log, dates, odd).build(filter);
}

void ForgetLeftOutRows() { leftOutRows().clear(); }

}  // namespace mainwindow
