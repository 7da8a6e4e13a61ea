#pragma once
// The texts of the access windows that the interface-text table has no key for: what a user
// is told when an access mode is locked because its stored password cannot be checked, and
// when the access options cannot be changed. English only for now.

#include <QString>

namespace options {

/// The chosen mode's stored password is not a verifier this program can check.
inline const QString kModeLockedText = QStringLiteral(
    "The stored password of this access mode cannot be checked, so this mode cannot be used. "
    "Choose another access mode or Cancel.");
/// The access settings could not be read at all: no mode can be used.
inline const QString kSettingsUnreadableText = QStringLiteral(
    "The access settings of this database cannot be read, so no access mode can be used.");
/// The access-options window cannot save.
inline const QString kAccessOptionsReadOnlyText = QStringLiteral(
    "Access options can be changed only with full access to a database that can be written.");

/// The access-options window could not read the settings: it saves nothing.
inline const QString kAccessOptionsUnreadableText = QStringLiteral(
    "The access settings of this database cannot be read, so nothing can be saved.");

}  // namespace options
