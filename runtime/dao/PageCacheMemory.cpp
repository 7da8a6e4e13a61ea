#include "runtime/dao/PageCacheMemory.h"

#include <sqlite3.h>

namespace dao::detail {

void takeCachePagesOneByOne() {
    static const bool configured = [] {
        // No buffer and no first pages: the engine's page cache allocates each page as it
        // needs it. The call fails, harmlessly, when the engine runs already.
        return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    }();
    (void)configured;
}

}  // namespace dao::detail
