#pragma once
// The texts of the options window that the interface-text table has no key for, and the
// fixed addresses it opens. English only for now.

#include <QString>

namespace options {

/// A number field holds a number its preference cannot take: %1 the field's label (without
/// its colon), %2 and %3 the range. Nothing is saved.
inline const QString kNumberOutOfRangeText = QStringLiteral(
    "%1 must be a number from %2 to %3. No preference was changed.");
/// No keyring answered: where the e-mail password is kept instead.
inline const QString kPasswordInFileText = QStringLiteral(
    "No keyring answered: the password is kept in a file that only you can read, in the "
    "program's settings folder.");
/// The page about adding a language.
inline const QString kTranslationPage = QStringLiteral("https://quillaby.example/translation.html");

}  // namespace options
