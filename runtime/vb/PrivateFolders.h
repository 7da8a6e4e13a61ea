#pragma once
// Folders that only their owner may enter: the settings folder, the data folder and its backup
// folder, the secret file's folder and the autostart folder.

#include <QString>

namespace vb {

/// Whether the missing folders above the last level are made too, or must be there already
/// (a folder the user chose, whose parent has gone, is not made again somewhere new).
enum class Parents { Make, MustExist };

/// Makes `path` (and, with Parents::Make, each missing folder above it), each with mode 0700
/// from the moment it exists: no folder the program makes is open to others, not even for an
/// instant between making and restricting it, whatever the umask. Folders that exist already
/// are left as they are. Returns 0, or the system's error number of the level that could not
/// be made: ENOENT for a missing parent that was not to be made, ENOTDIR where a file stands.
int makePrivateFolders(const QString& path, Parents parents = Parents::Make);

}  // namespace vb
