#pragma once
// A name for this running process that no other process, now or later, shares: the machine
// (its machine id, not its host name, which two machines may share), its boot, the PID
// namespace, the process ID and the moment the process started. Another copy of the program
// can tell from it whether the process that wrote it still runs, where it can see that
// process; where it cannot (another machine, another PID namespace, a /proc that hides other
// users' processes) it says so instead of guessing.

#include <QString>

#include <functional>

namespace os {

/// This process's name: "machine|boot|pid-namespace|pid|start".
QString processIdentity();
/// The name of process `pid` of this machine, in this process's PID namespace; empty when it
/// does not run.
QString processIdentity(qint64 pid);

enum class ProcessState {
    Running,  ///< the named process runs
    Gone,     ///< it surely runs no more (its process ended, or its ID names another process)
    Unknown,  ///< this process cannot see it: another machine or boot (a clone shares the
              ///< machine id), another PID namespace or a hidden /proc
};

/// What a look for a process of this PID namespace finds.
enum class ProcessSight {
    NoSuchProcess,  ///< no process has that ID
    Same,           ///< a process with that ID and that start runs
    Other,          ///< a process with that ID but another start runs (the ID was reused)
    Hidden,         ///< a process with that ID runs, but its start cannot be read
};

/// The facts of this machine and process that a name is judged by.
struct ProcessVantage {
    QString machine;       ///< empty when unknown
    QString boot;          ///< empty when unknown
    QString pidNamespace;  ///< empty when unknown
    /// Looks for process `pid` with start `start` in this PID namespace.
    std::function<ProcessSight(qint64 pid, const QString& start)> look;
};

/// The vantage of this process.
const ProcessVantage& thisProcessVantage();

/// Whether the process named `identity` runs, as seen from `vantage`. A name of an older form
/// ("host|boot|pid|start") is Unknown: a host name does not name one machine.
ProcessState stateOfProcess(const QString& identity, const ProcessVantage& vantage = thisProcessVantage());

}  // namespace os
