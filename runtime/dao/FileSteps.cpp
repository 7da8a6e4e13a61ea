/*
 * Passes a step to the registered observer; without one, the call does nothing.
 */
#include "runtime/dao/FileSteps.h"

#include "runtime/registry/Registry.h"

namespace dao {

void reachFileStep(FileStep step, const QString& temporaryPath) {
    if (FileStepObserver* observer = registry::find<FileStepObserver>()) observer->reached(step, temporaryPath);
}

}  // namespace dao
