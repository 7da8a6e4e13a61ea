#pragma once
// The steps of the file-replacing operations (compaction, copies) that an observer installed
// in the registry is told of. An observer may throw to make that step fail, which is how the
// tests show that a failure at any step leaves the destination as it was; the program installs
// none.

#include <QString>

namespace dao {

enum class FileStep {
    CopyWritten,     // the temporary copy is complete, before it is synced and renamed
    BeforeRename,    // right before the temporary file replaces the destination
};

class FileStepObserver {
public:
    virtual ~FileStepObserver() = default;
    virtual void reached(FileStep step, const QString& temporaryPath) = 0;
};

/// Tells the installed observer, if any, that `step` was reached.
void reachFileStep(FileStep step, const QString& temporaryPath);

}  // namespace dao
