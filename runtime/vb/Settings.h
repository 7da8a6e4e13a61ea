#pragma once
// The language's per-user settings store: GetSetting, SaveSetting and
// DeleteSetting over (application, section, key), all values text.
//
// Each application has one INI file, $XDG_CONFIG_HOME/<application>/<application>.conf
// (Quillaby/Quillaby.conf for the program), with a group per section. Every write reaches the
// file before the call returns; the folder is private (0700) and the file 0600.
// Sections and keys are matched without regard to case, as settings stores of the desktop do: a key
// written as "ShowAgain" is found as "showagain", and rewriting it keeps its first spelling.

#include <QString>

namespace vb {

/// The stored text of `key`, or `defaultValue` when the section or key does not exist.
/// An empty application, section or key raises error 5.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});

/// Stores `setting` under `key` and writes the file at once. An empty application, section or
/// key raises error 5; a file that cannot be written raises error 75.
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& setting);

/// Removes `key` of `section`, or the whole section when `key` is empty. A section or key that
/// does not exist raises error 5, as the language's DeleteSetting does.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = {});

/// The file that holds the settings of `appName`.
QString settingsFilePath(const QString& appName);

}  // namespace vb
