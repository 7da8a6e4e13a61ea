/*
 * Opens the login, access-options and About windows for the rest of the program. LoginWindowPrompt
 * lets the login procedures in dbaccess show a Form24 through an interface; the user's answer
 * comes back in the globals gLoginAccepted and gAccessReadOnly, not as a return value. The two
 * modal windows live on the stack, the About window on the heap.
 */
#include "ui/options/AccessWindows.h"

#include "texts/InterfaceTexts.h"
#include "ui/options/AccessOptionsEdit.h"
#include "ui/options/Form10.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"

#include "ui/main/FullAccessCheck.h"

#include "runtime/os/MessageBoxes.h"

#include <optional>

namespace options {

namespace {

/// A new login window for each showing, modal, released when it has closed.
class LoginWindowPrompt final : public dbaccess::LoginPrompt {
public:
    explicit LoginWindowPrompt(QWidget* owner) : owner_(owner) {}
    void showLogin() override { show(std::nullopt); }
    void showFullAccessLogin() override { show(dbaccess::Mode::Full); }

private:
    void show(std::optional<dbaccess::Mode> asked) {
        Form24 window(owner_);
        // The constructor has already selected the start-up mode; askForMode overrides that
        // selection before the window shows.
        if (asked) window.askForMode(*asked);
        gForm24 = &window;
        window.exec();
        gForm24 = nullptr;
    }

    QWidget* owner_;
};

}  // namespace

dbaccess::AccessOutcome EstablishAccess(QWidget* owner) {
    LoginWindowPrompt prompt(owner);
    return dbaccess::EstablishAccess(prompt);
}

bool RaiseToFullAccess(QWidget* owner) {
    LoginWindowPrompt prompt(owner);
    return dbaccess::RaiseToFullAccess(prompt) == dbaccess::AccessOutcome::Full;
}

bool OpenAccessOptions(QWidget* owner) {
    // This check comes first, as it may raise the access that AccessOptionsAllowed then tests.
    if (mainwindow::refusedWithoutFullAccess(owner)) return false;
    if (!AccessOptionsAllowed()) {
        // A note of what can be done where, not a warning: nothing went wrong.
        os::MsgBox(lggAccessOptionsReadOnly, os::msgbox::vbInformation | os::msgbox::vbOKOnly, {}, owner);
        return false;
    }
    Form25 window(owner);
    window.exec();
    return true;
}

void OpenAbout(QWidget* owner) {
    if (gForm10) return;
    // Form10 deletes itself on closing, which needs new here and resets the QPointer tested above.
    gForm10 = new Form10(owner);
    gForm10->show();
}

}  // namespace options
