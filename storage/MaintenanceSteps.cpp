/*
 * Looks the observer up afresh in the registry at each step.
 */
#include "storage/MaintenanceSteps.h"

#include "runtime/registry/Registry.h"

namespace storage {

// Whatever the observer throws passes to the caller.
void reach(MaintenanceStep step) {
    if (MaintenanceObserver* observer = registry::find<MaintenanceObserver>()) observer->reached(step);
}

}  // namespace storage
