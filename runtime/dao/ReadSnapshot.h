#pragma once
// The file's read lock held for one C++ scope: every statement of the connection meanwhile
// reads one state of the file, and no other connection can change it in between (a writer's
// commit waits for the end). Taking it is the one read that another connection's lock can
// refuse: a caller that takes it before it changes what it shows never has to undo a read that
// failed half-way.
//
// SQLite keeps a read transaction open while any statement of the connection has not finished;
// the snapshot is such a statement, held at its one row. Inside a transaction of the workspace
// it changes nothing.

#include "runtime/dao/Database.h"
#include "runtime/dao/Recordset.h"

namespace dao {

class ReadSnapshot {
public:
    /// Takes the read lock: raises the error of a file that another connection holds (3218 after
    /// the connection's busy wait), or that cannot be read.
    explicit ReadSnapshot(const Database& database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Recordset held_;
};

}  // namespace dao
