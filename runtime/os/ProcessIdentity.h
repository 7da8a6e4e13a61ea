#pragma once
// A name for this running process that no other process, now or later, shares: the machine,
// its boot, the process ID and the moment the process started. Another copy of the program
// on the same machine can tell from it whether the process that wrote it still runs.

#include <QString>

namespace os {

/// This process's name: "host|boot|pid|start".
QString processIdentity();
/// The name of process `pid` of this machine; empty when it does not run.
QString processIdentity(qint64 pid);

enum class ProcessState {
    Running,  ///< the named process runs on this machine
    Gone,     ///< it ran on this machine (since its last boot, or before it) and runs no more
    Unknown,  ///< it ran on another machine, or the name is not one of ours
};

ProcessState stateOfProcess(const QString& identity);

}  // namespace os
