#include "storage/OwedFactCheck.h"

#include <QDateTime>

namespace storage {

namespace {

using Type = vb::Variant::Type;

/// The text `value` holds, looked at where it is (a row read holds several, and a copy of each
/// cost as much as the check); nullptr when it is no text or a longer one than a fact holds.
const QString* textIn(const vb::Variant& value) {
    const QString* text = value.stringIf();
    return text && text->size() <= kLongestText ? text : nullptr;
}

/// The length of the one form a date is stored in: "YYYY-MM-DD HH:MM:SS".
constexpr qsizetype kDateTextLength = 19;

/// A date in the one form the store writes, in the program's range and not the zero date (which
/// means "none" and is stored as none).
std::optional<vb::VbDate> storedDate(QStringView text) {
    // Another spelling of the same moment would never match the row it names again: the one
    // form written is the full one with a blank between date and time.
    if (text.size() != kDateTextLength || text[10] != QLatin1Char(' ')) return std::nullopt;
    const std::optional<vb::VbDate> date = vb::VbDate::fromStorageText(text);
    if (!date || date->isZero()) return std::nullopt;
    return date;
}

std::optional<vb::VbDate> storedDate(const vb::Variant& value) {
    const QString* text = textIn(value);
    if (!text) return std::nullopt;
    return storedDate(QStringView(*text));
}

/// A date or none (the zero date); false when the value is neither.
bool dateOrNone(const vb::Variant& value, vb::VbDate& date) {
    if (value.isNull()) {
        date = {};
        return true;
    }
    const std::optional<vb::VbDate> stored = storedDate(value);
    if (stored) date = *stored;
    return stored.has_value();
}

std::optional<bool> flag(const vb::Variant& value) {
    if (value.type() != Type::Long || (value.toLong() != 0 && value.toLong() != 1)) return std::nullopt;
    return value.toLong() == 1;
}

std::optional<OwedAction> actionOf(const vb::Variant& value) {
    const QString* text = textIn(value);
    if (!text) return std::nullopt;
    for (const OwedAction action : {OwedAction::None, OwedAction::Ok, OwedAction::Later})
        if (*text == actionText(action)) return action;
    return std::nullopt;
}

bool textOrNone(const vb::Variant& value, QString& text) {
    if (value.isNull()) {
        text.clear();
        return true;
    }
    const QString* stored = textIn(value);
    if (!stored) return false;
    text = *stored;
    return true;
}

}  // namespace

QString actionText(OwedAction action) {
    switch (action) {
    case OwedAction::Ok: return QStringLiteral("ok");
    case OwedAction::Later: return QStringLiteral("later");
    case OwedAction::None: break;
    }
    return QStringLiteral("none");
}

std::optional<OwedFact> checkedFact(const StoredFact& stored) {
    OwedFact fact;
    const QString* database = textIn(stored.database);
    if (!database || database->isEmpty()) return std::nullopt;
    fact.identity = *database;
    if (stored.task.type() != Type::Long || stored.task.toLong() < 1) return std::nullopt;
    fact.taskId = stored.task.toLong();
    const std::optional<vb::VbDate> event = storedDate(stored.event);
    const std::optional<vb::VbDate> executed = storedDate(stored.executed);
    if (!event || !executed || !dateOrNone(stored.planned, fact.plannedTime)) return std::nullopt;
    fact.eventTime = *event;
    fact.executedTime = *executed;
    const std::optional<bool> missed = flag(stored.missed);
    const std::optional<bool> eachStartup = flag(stored.laterEachStartup);
    const std::optional<OwedAction> action = actionOf(stored.action);
    if (!missed || !eachStartup || !action) return std::nullopt;
    fact.missed = *missed;
    fact.action = *action;
    if (fact.action == OwedAction::Later) {
        if (!dateOrNone(stored.laterTo, fact.laterTo)) return std::nullopt;
        fact.laterEachStartup = *eachStartup;
    }
    if (!textOrNone(stored.path, fact.path) || !textOrNone(stored.file, fact.file)) return std::nullopt;
    if (!stored.comingBacks.isNull() && !stored.comingBacks.isEmpty()) {
        // Only an answer given after the reminder came back follows a coming-back.
        const QString* text = textIn(stored.comingBacks);
        std::optional<OwedComingBacks> comingBacks = text ? comingBacksOf(*text) : std::nullopt;
        if (!comingBacks || fact.action == OwedAction::None) return std::nullopt;
        fact.comingBacks = std::move(*comingBacks);
    }
    return fact;
}

QString comingBacksText(const OwedComingBacks& comingBacks) {
    QString text;
    for (const vb::VbDate time : comingBacks.times()) {
        if (!text.isEmpty()) text += QLatin1Char(',');
        text += time.toStorageText();
    }
    return text;
}

std::optional<OwedComingBacks> comingBacksOf(QStringView text) {
    if (text.isEmpty() || text.size() > kLongestText) return std::nullopt;
    OwedComingBacks comingBacks;
    for (const QStringView part : text.tokenize(QLatin1Char(','))) {
        const std::optional<vb::VbDate> time = storedDate(part);
        if (!time) return std::nullopt;
        comingBacks.append(*time);
    }
    return comingBacks;
}

QString setAsideName(const QString& path) {
    return path + QStringLiteral(".damaged-") +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
}

}  // namespace storage
