#pragma once
// A place in a connection's log of changed rows of one table (runtime/dao/RowChanges.h): a
// reader takes one when it reads the table and later asks which rows changed since.

#include <QtGlobal>

namespace dao {

struct RowChangeMark {
    quint64 log = 0;  // the connection's log, numbered for the process's life (0: none)
    int table = -1;   // the followed table
    quint64 position = 0;
};

}  // namespace dao
