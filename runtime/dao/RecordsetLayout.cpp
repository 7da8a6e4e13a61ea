/*
 * Tells whether a prepared statement still returns the columns a kept layout describes, comparing
 * their number first and then each name in order, with case.
 */
#include "runtime/dao/RecordsetLayout.h"

#include <cstring>
#include <sqlite3.h>

namespace dao::detail {

bool RecordsetLayout::fits(sqlite3_stmt* statement) const {
    if (sqlite3_column_count(statement) != static_cast<int>(resultNames.size()))
        return false;
    for (size_t column = 0; column < resultNames.size(); ++column) {
        const char* name = sqlite3_column_name(statement, static_cast<int>(column));
        if (!name || std::strcmp(name, resultNames[column].constData()) != 0)
            return false;
    }
    return true;
}

}  // namespace dao::detail
