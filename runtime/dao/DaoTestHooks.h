#pragma once
// Failure injection for tests of the file-replacing operations (compaction, copies): the hook
// runs at each step and may throw to make that step fail.

#include <QString>
#include <functional>

namespace dao::testhooks {

enum class FileStep {
    CopyWritten,     // the temporary copy is complete, before it is synced and renamed
    BeforeRename,    // right before the temporary file replaces the destination
};

using FileStepHook = std::function<void(FileStep step, const QString& temporaryPath)>;

/// Installs a hook (an empty function removes it); returns the previous one.
FileStepHook setFileStepHook(FileStepHook hook);

/// Runs the installed hook, if any (called by the file operations).
void runFileStepHook(FileStep step, const QString& temporaryPath);

}  // namespace dao::testhooks
