#pragma once
// Starting with the desktop session: the autostart entry
// ($XDG_CONFIG_HOME/autostart/<executable name>.desktop) and the preference gStartUp.

#include <QString>

namespace mStartUp {

/// Writes the entry named `app_name` that runs `app_path`/`app_name` when `run_at_startup`,
/// else removes it. A failure shows "Error N opening key" or "Error N setting key".
void SetRunAtStartup(QString app_name, QString app_path, bool run_at_startup);
/// True when the entry named `app_name` exists (whatever program it runs).
bool WillRunAtStartup(const QString& app_name);
/// Writes or removes this program's entry according to gStartUp.
void SetStartUp();
/// Sets gStartUp from the presence of this program's entry.
void GetStartUpRegValue();

}  // namespace mStartUp
