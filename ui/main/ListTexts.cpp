#include "ui/main/ListTexts.h"

#include "ui/editor/ScheduleSummary.h"

#include "core/PreferenceState.h"
#include "runtime/vb/VbError.h"

namespace mainwindow {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

qint16 integerOr(const vb::Variant& value, qint16 fallback) { return value.isNull() ? fallback : value.toInteger(); }

/// The text of a field the entry text is taken from.
QString textOf(const vb::Variant& value, const char* field, const char** nullField) {
    if (!value.isNull()) return value.toString();
    *nullField = field;
    return QString();
}

QString emailText(const scheduler::TaskRecord& task, const char** nullField) {
    const QString subject = task.EmailSubject.isNull() ? QString() : task.EmailSubject.toString();
    if (subject.isEmpty()) return textOf(task.EmailMessage, "EmailMessage", nullField);
    // A missing message after a subject leaves the subject and the line break.
    return subject + kCrLf + (task.EmailMessage.isNull() ? QString() : task.EmailMessage.toString());
}

bool isSoundOnly(const scheduler::TaskRecord& task) {
    if (task.AcionType.isNull()) return true;
    const qint16 action = task.AcionType.toInteger();
    return action != kMessageAction && action != kOpenOrRunAction && action != kEmailAction;
}

QString soundText(const scheduler::TaskRecord& task, const char** nullField) {
    switch (integerOr(task.SoundType, 0)) {
    case kDefaultSound: return gDefaultSound;
    case kOwnSound: return textOf(task.SoundPath, "SoundPath", nullField);
    default: return QString();
    }
}

}  // namespace

QString EntryTextOf(const scheduler::TaskRecord& task, const char** nullField) {
    *nullField = nullptr;
    if (task.AcionType.isNull()) {
        *nullField = "AcionType";
        return soundText(task, nullField);
    }
    switch (task.AcionType.toInteger()) {
    case kMessageAction: return textOf(task.Note, "Note", nullField);
    case kOpenOrRunAction: return textOf(task.TaskObjectPath, "TaskObjectPath", nullField);
    case kEmailAction: return emailText(task, nullField);
    default: return soundText(task, nullField);
    }
}

bool EntryTextIsTheDefaultSound(const scheduler::TaskRecord& task) {
    return isSoundOnly(task) && integerOr(task.SoundType, 0) == kDefaultSound;
}

namespace {

/// "<column> is Null or a whole number of its range": a value EntryTextOf reads as SQL does.
QString storedAsIntegerSql(const char* column) {
    return QStringLiteral("(%1 IS NULL OR (typeof(%1) = 'integer' AND %1 BETWEEN -32768 AND 32767))")
        .arg(QLatin1String(column));
}

/// CASE over a column's stored whole numbers: each choice's text, `otherwise` for the other
/// numbers and Null, Null for any other value. The choices come first: the common rows need
/// no more than one comparison.
QString choiceSql(const char* column, const QList<std::pair<qint16, QString>>& choices, const QString& otherwise) {
    QString sql = QStringLiteral("CASE");
    for (const auto& [value, text] : choices)
        sql += QStringLiteral(" WHEN %1 = %2 THEN %3").arg(QLatin1String(column)).arg(value).arg(text);
    return sql + QStringLiteral(" WHEN %1 THEN %2 END").arg(storedAsIntegerSql(column), otherwise);
}

}  // namespace

QString EntryTextSql() {
    // A Null text is the empty text; the subject counts as missing when it is empty, as a
    // string made from it would be.
    const QString sound = choiceSql("SoundType", {{kDefaultSound, QStringLiteral("?1")},
                                                  {kOwnSound, QStringLiteral("coalesce(SoundPath, '')")}},
                                    QStringLiteral("''"));
    const QString email = QStringLiteral(
        "CASE WHEN coalesce(length(EmailSubject), 0) = 0 THEN coalesce(EmailMessage, '') "
        "ELSE EmailSubject || char(13, 10) || coalesce(EmailMessage, '') END");
    return choiceSql("AcionType", {{kMessageAction, QStringLiteral("coalesce(Note, '')")},
                                   {kOpenOrRunAction, QStringLiteral("coalesce(TaskObjectPath, '')")},
                                   {kEmailAction, email}},
                     sound);
}

QString IsMessageActionSql() { return choiceSql("AcionType", {{kMessageAction, QStringLiteral("1")}}, QStringLiteral("0")); }

QString KindNameOf(const vb::Variant& type) { return type.isNull() ? QString() : editor::KindName(type.toInteger()); }

QString ReminderTextOf(const scheduler::TaskRecord& task, ListDateTexts& dates) {
    const qint16 option = integerOr(task.PlannedOptions, -1);
    vb::VbDate specified;
    if (option == scheduler::poAtSpecifiedTime) {
        if (task.SpecifiedTime.isNull()) vb::Raise(vb::err::kInvalidUseOfNull, QStringLiteral("Invalid use of Null: SpecifiedTime"));
        specified = task.SpecifiedTime.toDate();
    }
    return editor::ReminderText(option, integerOr(task.BeforeValue, 0), integerOr(task.BeforeType, 0),
                                option == scheduler::poAtSpecifiedTime ? dates.text(specified, -1) : QString());
}

bool IsMessageAction(const vb::Variant& actionType) {
    return !actionType.isNull() && actionType.toInteger() == kMessageAction;
}

}  // namespace mainwindow
