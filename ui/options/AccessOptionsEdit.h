#pragma once
// What the access-options window does without widgets: a stored password is never shown, its
// field holds a fixed mask instead. Left as it is, the mask keeps the stored password; cleared,
// it removes it; typed over, it stores a verifier of what was typed, once it was typed the
// same a second time (one typo would otherwise lock the user out of that mode).

#include "app/AccessMode.h"

#include <QString>

namespace options {

/// The fixed text of a field that stands for a stored password (the field masks it again).
inline const QString kPasswordMask = QString(8, QChar(0x2022));

/// What the user did with one password field.
struct PasswordEdit {
    enum class Kind { Keep, Remove, Set };
    Kind kind = Kind::Keep;
    QString password;
};

/// The edit that a field's content stands for: the untouched mask keeps, an empty field
/// removes, any other text is the new password (taken as typed, nothing trimmed).
PasswordEdit passwordEditOf(bool masked, const QString& text);

/// A new password is typed twice: true when `repetition` repeats it exactly. Keeping or
/// removing a password needs no repetition.
bool repeatedAsTyped(const PasswordEdit& edit, const QString& repetition);

/// The characters the user's first edit put into the mask: what remains of the edited text
/// once the head and the tail it still shares with the mask are taken off. Typing over the
/// selected mask gives the typed text, deleting a character gives "".
QString typedOverMask(const QString& edited);

/// The settings to store: each password kept (the stored value unchanged), removed (Null) or
/// a new verifier, and the start-up mode.
dbaccess::AccessSettings editedSettings(const dbaccess::AccessSettings& stored, const PasswordEdit& full,
                                      const PasswordEdit& readOnly, bool defaultIsFull);

/// The access options may be changed: full access to a connected database that can be
/// written. The window is offered only then, and its OK is enabled only then.
bool AccessOptionsAllowed();

}  // namespace options
