#pragma once
// The checks of the editor's Save, in their order, and the question about months shorter
// than the chosen day. Each check reads the settings as the controls show them.

#include "ui/editor/EditorSettings.h"

#include "runtime/vb/VbDate.h"

#include <QString>
#include <optional>

namespace editor {

/// What a failed check asks the user to mend: the window shows that field.
enum class CheckedField {
    End,            ///< the end of the event period
    ScheduleItems,  ///< the ticked boxes of the kind's page
    Note,           ///< the reminder message
    ObjectPath,     ///< the file or folder to open or run
    Server,
    Port,
    Sender,
    Recipient,
    Subject,
    EmailMessage,
    Action,         ///< no action at all: the message's switch, the first of them
    Sound,          ///< the chosen sound's file
};

struct CheckFailure {
    QString message;
    CheckedField field;
    bool operator==(const CheckFailure&) const = default;
};

/// The first failing check, nothing when every check passes: the end of a repeating schedule
/// against now and its start, the action (with the e-mail fields and the sound), then the
/// schedule's items.
std::optional<CheckFailure> FirstFailure(const ScheduleSettings& schedule, const ActionSettings& action,
                                         vb::VbDate now);

/// The e-mail fields that a send needs, in their order (server, port, sender, recipient,
/// message), then the line breaks that would change the mail's header; the first failing one.
/// The save and the test send share it.
std::optional<CheckFailure> EmailFailure(const ActionSettings& action);

/// The days named in the month-end question ("31", "29 or 30", "29, 30 or 31"); empty when
/// the schedule has no day beyond 28 (or is not monthly on days or yearly).
QString MonthEndDays(const ScheduleSettings& schedule);
/// The question for those days.
QString MonthEndQuestion(const QString& days);

}  // namespace editor
