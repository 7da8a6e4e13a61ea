#pragma once
// What the error framework needs from the host and the rest of the program to write a report
// and show the program-error window. This default knows the facts below the program's layers
// (computer, versions, data folder); the start procedure installs the program's host
// (app/ProgramReportHost.h), the error-report window its own; tests install theirs to fix the
// clock-free facts and record the window.

#include <QChar>
#include <QString>
#include <functional>
#include <memory>

namespace ErrTrap {

class ErrorReportHost {
public:
    using LineWriter = std::function<void(const QString&)>;
    virtual ~ErrorReportHost() = default;

    virtual QString computerName() const;
    /// The executable's file name without extension.
    virtual QString appName() const;
    /// Major, minor and revision numbers joined by ".".
    virtual QString versionText() const;
    /// The storage engine's version ("?" when unknown).
    virtual QString dataAccessVersion() const;
    virtual QChar dateSeparator() const { return QLatin1Char('/'); }
    virtual QChar timeSeparator() const { return QLatin1Char(':'); }
    /// The system's text for an error code (errno), empty when it has none.
    virtual QString systemMessage(quint32 code) const;
    /// The data folder: the documents folder and the program's title.
    virtual QString dataFolder() const;
    /// The state folder: it takes the report when the data folder cannot.
    virtual QString stateFolder() const;
    /// The line that opens a new report file (asks the user to send it); none by default.
    virtual QString requestLine() const;
    /// Writes the fact lines that follow every report (paths, free space, sizes, listing, OS);
    /// none by default.
    virtual void writeFacts(const LineWriter& writeLine) const;
    /// The main window is loaded: the program-error window is then modal to it.
    virtual bool mainWindowLoaded() const { return false; }
    /// Asks for the program-error window, modal to the main window with `modal`. It never
    /// waits for the user: the window is shown once the reporting handler has returned, and
    /// timers, reminders and mail go on while it is open.
    virtual void showErrorWindow(bool modal) { (void)modal; }
    /// A program-error window has been asked for and not closed yet.
    virtual bool errorWindowOpen() const { return false; }
};

/// The host in use: the one installed in the registry (registry::install or registry::Scoped
/// of ErrorReportHost), else this default.
ErrorReportHost& reportHost();

}  // namespace ErrTrap
