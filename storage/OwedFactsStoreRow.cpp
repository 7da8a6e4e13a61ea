#include "storage/OwedFactsStoreRow.h"

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/Field.h"
#include "runtime/vb/StorageTextDate.h"

#include <QLatin1StringView>
#include <algorithm>
#include <limits>

namespace storage::owedstore {

namespace {

/// The length of the one form a date is stored in: "YYYY-MM-DD HH:MM:SS".
constexpr qsizetype kDateTextLength = 19;

bool readsAs(const dao::Recordset& rows, int column, std::initializer_list<int> types) {
    const int type = rows.Fields(column).Type();
    return std::find(types.begin(), types.end(), type) != types.end();
}

/// Whether the columns read texts as strings and numbers as Longs, as the store's table
/// declares them.
bool declaredAsTheStoreMakesThem(const dao::Recordset& rows) {
    for (const int column : {Key, Event, Executed, Planned, Action, LaterTo, Path, File})
        if (!readsAs(rows, column, {dao::dbText, dao::dbMemo})) return false;
    for (const int column : {Task, Missed, EachStartup})
        if (!readsAs(rows, column, {dao::dbLong})) return false;
    // A file of an earlier version, read where it cannot be given the column, reads none there.
    return readsAs(rows, RowNumber, {0, dao::dbLong}) && readsAs(rows, ComingBacks, {0, dao::dbText, dao::dbMemo});
}

/// The bytes of a text no longer than a fact holds: as many bytes are at least as many
/// characters, so a longer one is left to the check of its string.
std::optional<QByteArrayView> shortText(const dao::StoredRow& row, int column) {
    const std::optional<QByteArrayView> text = row.text(column);
    if (!text || text->size() > kLongestText) return std::nullopt;
    return text;
}

/// A date in the stored form, not the zero date. A byte beyond ASCII is no digit nor separator
/// of the form, so a date read from the bytes is ASCII, whose string has the same characters.
std::optional<vb::VbDate> storedDate(const dao::StoredRow& row, int column) {
    const std::optional<QByteArrayView> text = row.text(column);
    if (!text || text->size() != kDateTextLength || (*text)[10] != ' ') return std::nullopt;
    const std::optional<vb::VbDate> date = vb::StorageTextDate(QLatin1StringView(text->data(), text->size()));
    if (!date || date->isZero()) return std::nullopt;
    return date;
}

/// A date or none (the zero date); false for anything else.
bool dateOrNone(const dao::StoredRow& row, int column, vb::VbDate& date) {
    if (row.isNull(column)) {
        date = {};
        return true;
    }
    const std::optional<vb::VbDate> stored = storedDate(row, column);
    if (stored) date = *stored;
    return stored.has_value();
}

std::optional<bool> flag(const dao::StoredRow& row, int column) {
    const std::optional<qint64> value = row.integer(column);
    if (!value || (*value != 0 && *value != 1)) return std::nullopt;
    return *value == 1;
}

std::optional<OwedAction> actionOf(const dao::StoredRow& row) {
    const std::optional<QByteArrayView> text = row.text(Action);
    if (!text) return std::nullopt;
    const QLatin1StringView stored(text->data(), text->size());
    for (const OwedAction action : {OwedAction::None, OwedAction::Ok, OwedAction::Later})
        if (stored == actionText(action)) return action;
    return std::nullopt;
}

}  // namespace

StoredFact storedFactOf(std::vector<vb::Variant>& row) {
    StoredFact stored;
    stored.database = std::move(row[Key]);
    stored.task = std::move(row[Task]);
    stored.event = std::move(row[Event]);
    stored.executed = std::move(row[Executed]);
    stored.planned = std::move(row[Planned]);
    stored.missed = std::move(row[Missed]);
    stored.action = std::move(row[Action]);
    stored.laterTo = std::move(row[LaterTo]);
    stored.laterEachStartup = std::move(row[EachStartup]);
    stored.path = std::move(row[Path]);
    stored.file = std::move(row[File]);
    stored.comingBacks = std::move(row[ComingBacks]);
    return stored;
}

OrdinaryFactReader::OrdinaryFactReader(const dao::Recordset& rows)
    : rows_(rows), declared_(declaredAsTheStoreMakesThem(rows)) {}

std::optional<OrdinaryFactReader::Row> OrdinaryFactReader::read() {
    if (!declared_) return std::nullopt;
    const dao::StoredRow row = dao::StoredRowOf(rows_);
    const std::optional<qint64> number = row.integer(RowNumber);
    const std::optional<qint64> task = row.integer(Task);
    if (!number || !task || *task < 1 || *task > std::numeric_limits<qint32>::max()) return std::nullopt;
    Row read{*number, {}};
    OwedFact& fact = read.fact;
    fact.taskId = qint32(*task);
    const std::optional<vb::VbDate> event = storedDate(row, Event);
    const std::optional<vb::VbDate> executed = storedDate(row, Executed);
    if (!event || !executed || !dateOrNone(row, Planned, fact.plannedTime)) return std::nullopt;
    fact.eventTime = *event;
    fact.executedTime = *executed;
    const std::optional<bool> missed = flag(row, Missed);
    const std::optional<bool> eachStartup = flag(row, EachStartup);
    const std::optional<OwedAction> action = actionOf(row);
    if (!missed || !eachStartup || !action) return std::nullopt;
    fact.missed = *missed;
    fact.action = *action;
    if (fact.action == OwedAction::Later) {
        if (!dateOrNone(row, LaterTo, fact.laterTo)) return std::nullopt;
        fact.laterEachStartup = *eachStartup;
    }
    if (!readTexts(row, fact)) return std::nullopt;
    if (!row.isNull(ComingBacks)) {
        // Few facts have any: their dates are read through a string.
        const std::optional<QByteArrayView> text = shortText(row, ComingBacks);
        std::optional<OwedComingBacks> comingBacks =
            text ? comingBacksOf(QString::fromLatin1(*text)) : std::optional<OwedComingBacks>();
        if (!comingBacks || fact.action == OwedAction::None) return std::nullopt;
        fact.comingBacks = std::move(*comingBacks);
    }
    return read;
}

bool OrdinaryFactReader::readTexts(const dao::StoredRow& row, OwedFact& fact) {
    const std::optional<QByteArrayView> identity = shortText(row, Key);
    if (!identity || identity->isEmpty()) return false;
    const auto textOrNone = [&](int column, LastText& last, QString& text) {
        const std::optional<QByteArrayView> stored = shortText(row, column);
        if (stored) text = textOf(*stored, last);
        return stored.has_value() || row.isNull(column);
    };
    if (!textOrNone(Path, path_, fact.path) || !textOrNone(File, file_, fact.file)) return false;
    fact.identity = textOf(*identity, identity_);
    return true;
}

const QString& OrdinaryFactReader::textOf(QByteArrayView bytes, LastText& last) {
    if (last.text.isNull() || QByteArrayView(last.bytes) != bytes) {
        last.bytes = bytes.toByteArray();
        last.text = QString::fromUtf8(bytes);
    }
    return last.text;
}

}  // namespace storage::owedstore
