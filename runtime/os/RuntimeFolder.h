#pragma once
// The folder where a program keeps what lives only while it runs (its lock and its socket):
// a folder nobody but the user can see into or write to.
//
// The desktop's runtime folder (XDG_RUNTIME_DIR) when it is set, belongs to the user and is
// private (mode 0700 or stricter); else a folder of the program's own in the user's cache
// folder, made private. Nothing that belongs to another user or that others may write to is
// ever used: a lock or a socket there could be another user's, who would keep the program
// from starting or silence it.

#include <QString>

namespace os {

struct RuntimeFolder {
    QString path;
    /// False when no private folder could be had: `path` then names the one refused.
    bool usable = false;
};

/// The runtime folder of the program named `name`, made when it is missing.
RuntimeFolder privateRuntimeFolder(const QString& name);

}  // namespace os
