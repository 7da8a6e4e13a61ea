#pragma once
// The start procedure: decides whether the program may run, prepares its data folder, finds,
// connects and tests the task database, asks for the login, records the locale values and the
// start-up minute, creates the main window (shown on the first run, hidden in the
// notification area afterwards) and applies the not-connected or read-only restrictions.

#include <QStringList>

namespace os {
class SingleInstance;
}

namespace mMain {

enum class StartOutcome {
    Running,  ///< the main window is loaded: the program goes on in its events
    Ended,    ///< refused (another copy runs), or ended by the shutdown (a cancelled login)
    Failed,   ///< a start-up error was reported before the main window existed
};

/// Runs the start procedure with the command line's arguments (the program's name left out).
StartOutcome Main(const QStringList& arguments, os::SingleInstance& instance);

}  // namespace mMain
