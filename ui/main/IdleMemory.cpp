/*
 * Empties the caches first and trims the heap last, so that the memory they free can go back to
 * the system as well.
 */
#include "ui/main/IdleMemory.h"

#include "storage/OwedFacts.h"
#include "storage/StorageState.h"

#include <QPixmapCache>
#include <malloc.h>

namespace mainwindow {

void ReleaseIdleMemory() {
    if (gDatabaseOpen && !gDatabase.isNothing() && gDatabase.isOpen()) gDatabase.ReleaseMemory();
    storage::owedFacts().releaseMemory();
    QPixmapCache::clear();
    malloc_trim(0);
}

}  // namespace mainwindow
