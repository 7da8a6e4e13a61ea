#pragma once
// The program's error-report host with its window: the facts of app/ProgramReportHost.h, and
// the program-error window Form11, modal to the main window while it is loaded and modeless
// before it exists or after it has gone. At most one is open at a time (the error framework
// asks errorWindowOpen()). The start procedure installs it in the registry.
//
// The window never holds the code that reported: it is queued, shown from the event loop once
// the reporting handler has returned, and nothing waits for the user to close it. So an error
// window left open stops neither the minute's check, nor the reminders, nor the mail.

#include "app/ProgramReportHost.h"

#include <QPointer>
#include <memory>

class Form11;

namespace errorwindow {

class ProgramErrorWindow : public ErrTrap::ProgramReportHost {
public:
    bool mainWindowLoaded() const override;
    void showErrorWindow(bool modal) override;
    /// A window was asked for and is not shown yet, or it is shown and not closed yet.
    bool errorWindowOpen() const override;

private:
    /// Shared with the queued call, which may run after this host has been replaced.
    struct Shown {
        bool queued = false;
        QPointer<Form11> window;
    };
    std::shared_ptr<Shown> shown_ = std::make_shared<Shown>();
};

}  // namespace errorwindow
