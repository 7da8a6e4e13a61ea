#include "ui/options/TestPopups.h"

#include "ui/main/Form1.h"

#include "runtime/controls/DesktopPopups.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Variant.h"
#include "texts/InterfaceTexts.h"

namespace options {

namespace {

constexpr int kOkItemId = 1;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
const QString kTestTag = QStringLiteral("0");

enum Corner { LowerRight = 1, LowerLeft = 2, UpperRight = 3, UpperLeft = 4 };

/// The lower-right pixel of the popup in `place`, stacked away from the chosen corner.
QPoint anchorFor(qint16 corner, int place, QSize size) {
    const QRect work = os::services().screens().primary().workArea;
    const bool right = corner == LowerRight || corner == UpperRight;
    const bool lower = corner == LowerRight || corner == LowerLeft;
    const int x = right ? work.right() + 1 : work.left() + size.width();
    const int y = lower ? work.bottom() + 1 - place * size.height() : work.top() + (place + 1) * size.height();
    return {x, y};
}

int freePlace(const controls::DesktopPopups& places) {
    for (int i = 0; i < places.count(); ++i)
        if (places.place(i).state() == controls::PopupState::Closed) return i;
    return -1;
}

/// The OK item of a test popup closes it; a reminder's popups are not this class's concern.
void closeOnOk(controls::DesktopPopup& popup) {
    QObject::connect(&popup, &controls::DesktopPopup::itemClick, &popup, [&popup](int position) {
        if (popup.tag() == kTestTag && popup.item(position).id() == kOkItemId) popup.close();
    }, Qt::UniqueConnection);
}

}  // namespace

TestPopups& testPopups() {
    return registry::get<TestPopups>([] { return std::make_shared<BasicTestPopups>(); });
}

bool BasicTestPopups::showTestPopup(qint16 position, qint16 animation) {
    if (gForm1 == nullptr) return false;
    const int place = freePlace(gForm1->PopupControl1);
    if (place < 0) return false;
    controls::DesktopPopup& popup = gForm1->PopupControl1.place(place);
    const QSize size = popup.popupSize();
    popup.removeAllItems();
    popup.setTag(kTestTag);
    popup.setAnchor(anchorFor(position, place, size));
    popup.setAnimation(static_cast<controls::PopupAnimation>(animation));
    popup.addItem(kMargin, kMargin, size.width() - kMargin, size.height() / 2, QStringLiteral("TEST")).setBold(true);
    controls::PopupItem& ok = popup.addItem(size.width() - kMargin - kButtonWidth, size.height() - kMargin - kButtonHeight,
                                            size.width() - kMargin, size.height() - kMargin, lggOK);
    ok.setId(kOkItemId);
    ok.setButton(true);
    closeOnOk(popup);
    popup.show();
    return true;
}

void BasicTestPopups::stopTestPopups() {
    if (gForm1 == nullptr) return;
    for (int i = 0; i < gForm1->PopupControl1.count(); ++i) {
        controls::DesktopPopup& popup = gForm1->PopupControl1.place(i);
        if (popup.state() != controls::PopupState::Closed && vb::Val(popup.tag()) == 0) popup.close();
    }
}

}  // namespace options
