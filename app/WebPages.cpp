#include "app/WebPages.h"

#include "runtime/os/Launcher.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/Services.h"
#include "texts/InterfaceTexts.h"

namespace webpages {

namespace {

/// The message shown when no program opens web pages: what is missing, then the address.
QString NoBrowserMessage(const QUrl& url) {
    return lggNoWebBrowser + QStringLiteral("\r\n\r\n") + url.toDisplayString();
}

}  // namespace

bool OpenWebPage(const QUrl& url, QWidget* owner) {
    if (os::services().launcher().openUrl(url).ok()) return true;
    // A note that gives the address to open by hand, not a warning: nothing went wrong here.
    os::MsgBox(NoBrowserMessage(url), os::msgbox::vbInformation, {}, owner);
    return false;
}

}  // namespace webpages
