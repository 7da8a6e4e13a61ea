#pragma once
// Folders that only their owner may enter: the settings folder, the data folder, the secret
// file's folder and the autostart folder.

#include <QString>

namespace vb {

/// Makes `path` and each missing folder above it, each with mode 0700 from the moment it
/// exists: no folder the program makes is open to others, not even for an instant between
/// making and restricting it, whatever the umask. Folders that exist already are left as they
/// are. Returns 0, or the system's error number of the level that could not be made.
int makePrivateFolders(const QString& path);

}  // namespace vb
