#pragma once
// A function told of each file step of the storage layer (it may throw to fail the step).

#include "runtime/dao/FileSteps.h"
#include "tests/support/ObserverHook.h"

namespace testsupport {

using FileStepHooks = ObserverHook<dao::FileStepObserver, dao::FileStep, const QString&>;
using FileStepHook = FileStepHooks::Function;

/// Installs `hook` (an empty function removes it); returns the previous one.
inline FileStepHook setFileStepHook(FileStepHook hook) { return FileStepHooks::set(std::move(hook)); }

}  // namespace testsupport
