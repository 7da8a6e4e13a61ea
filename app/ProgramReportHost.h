#pragma once
// The program's error-report host: the request line in the interface language and the facts
// written under every report (where the program, its data and its backups are, how much room
// their disks have, the sizes of the program and the database, the program folder's listing
// and the system). The start procedure installs it; until then a report carries only what
// core/ErrorReportHost.h knows.

#include "core/ErrorReportHost.h"

namespace ErrTrap {

class ProgramReportHost : public ErrorReportHost {
public:
    QString requestLine() const override;
    void writeFacts(const LineWriter& writeLine) const override;
};

}  // namespace ErrTrap
