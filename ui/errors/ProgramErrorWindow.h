#pragma once
// The program's error-report host with its window: the facts of app/ProgramReportHost.h, and
// the program-error window Form11, shown modal while the main window is loaded and modeless
// before it exists. At most one is open at a time (the error framework asks errorWindowOpen()).
// The start procedure installs it in the registry.

#include "app/ProgramReportHost.h"

#include <QPointer>

class Form11;

namespace errorwindow {

class ProgramErrorWindow : public ErrTrap::ProgramReportHost {
public:
    bool mainWindowLoaded() const override;
    void showErrorWindow(bool modal) override;
    bool errorWindowOpen() const override;

private:
    QPointer<Form11> window_;
};

}  // namespace errorwindow
