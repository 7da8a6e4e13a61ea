#include "ui/options/AccessWindows.h"

#include "runtime/os/MessageBoxes.h"
#include "ui/options/AccessMessages.h"
#include "ui/options/AccessOptionsEdit.h"
#include "ui/options/Form10.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"

namespace options {

namespace {

/// A new login window for each showing, modal, released when it has closed.
class LoginWindowPrompt final : public dbaccess::LoginPrompt {
public:
    explicit LoginWindowPrompt(QWidget* owner) : owner_(owner) {}
    void showLogin() override {
        Form24 window(owner_);
        gForm24 = &window;
        window.exec();
        gForm24 = nullptr;
    }

private:
    QWidget* owner_;
};

}  // namespace

dbaccess::AccessOutcome EstablishAccess(QWidget* owner) {
    LoginWindowPrompt prompt(owner);
    return dbaccess::EstablishAccess(prompt);
}

bool OpenAccessOptions(QWidget* owner) {
    if (!AccessOptionsAllowed()) {
        os::MsgBox(kAccessOptionsReadOnlyText, os::msgbox::vbExclamation | os::msgbox::vbOKOnly, {}, owner);
        return false;
    }
    Form25 window(owner);
    window.exec();
    return true;
}

void OpenAbout(QWidget* owner) {
    if (gForm10) return;
    gForm10 = new Form10(owner);
    gForm10->show();
}

}  // namespace options
