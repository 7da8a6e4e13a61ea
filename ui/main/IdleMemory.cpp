#include "ui/main/IdleMemory.h"

#include "storage/StorageState.h"

#include <QPixmapCache>
#include <malloc.h>

namespace mainwindow {

void ReleaseIdleMemory() {
    if (gDatabaseOpen && !gDatabase.isNothing() && gDatabase.isOpen()) gDatabase.ReleaseMemory();
    QPixmapCache::clear();
    malloc_trim(0);
}

}  // namespace mainwindow
