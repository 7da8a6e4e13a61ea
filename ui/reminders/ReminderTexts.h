#pragma once
// Texts of the reminder handling that have no key in the interface texts (fixed English).

#include <QString>

namespace reminders {

/// Send was asked for while the mail service sends another e-mail.
inline const QString kSenderBusyText = QStringLiteral(
    "The e-mail cannot be sent now: another e-mail is being sent.\r\n"
    "The reminder stays due; please try again in a few seconds.");

}  // namespace reminders
