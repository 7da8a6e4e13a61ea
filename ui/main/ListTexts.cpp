#include "ui/main/ListTexts.h"

#include "ui/editor/ScheduleSummary.h"

#include "core/PreferenceState.h"
#include "runtime/vb/VbError.h"

namespace mainwindow {

namespace {

constexpr qint16 kOpenOrRunAction = 2;
constexpr qint16 kEmailAction = 3;
constexpr qint16 kDefaultSound = 1;
constexpr qint16 kOwnSound = 2;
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
