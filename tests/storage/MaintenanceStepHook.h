#pragma once
// A function told of each maintenance step of the task database (it may throw to fail it).

#include "storage/MaintenanceSteps.h"
#include "tests/support/ObserverHook.h"

namespace storagetest {

using StepHooks = testsupport::ObserverHook<storage::MaintenanceObserver, storage::MaintenanceStep>;

/// Installs `hook` (an empty function removes it); returns the previous one.
inline StepHooks::Function setStepHook(StepHooks::Function hook) { return StepHooks::set(std::move(hook)); }

}  // namespace storagetest
