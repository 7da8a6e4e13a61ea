#include "ui/errors/ProgramErrorWindow.h"

#include "ui/errors/Form11.h"
#include "ui/main/Form1.h"

namespace errorwindow {

bool ProgramErrorWindow::mainWindowLoaded() const {
    return gForm1 != nullptr && gForm1->isLoaded() && !gForm1->isUnloading();
}

void ProgramErrorWindow::showErrorWindow(bool modal) {
    window_ = new Form11(modal ? gForm1 : nullptr);
    if (modal) {
        window_->exec();
    } else {
        window_->show();
    }
}

bool ProgramErrorWindow::errorWindowOpen() const { return !window_.isNull() && window_->isVisible(); }

}  // namespace errorwindow
