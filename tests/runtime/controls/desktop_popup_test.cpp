// Desktop popups: five places stacking in one pass through the synchronous state event,
// items (hidden, measured, clicked), the window's flags and the animations.

#include "runtime/controls/DesktopPopups.h"
#include "runtime/vb/VbError.h"

#include "tests/runtime/controls/QtPrinting.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <array>
#include <deque>
#include <gtest/gtest.h>

namespace {

using controls::DesktopPopup;
using controls::DesktopPopups;
using controls::PopupAnimation;
using controls::PopupState;

/// What the program does with its popups: places are busy from the state event of their
/// showing until the one of their closing, and a closing runs the pass for waiting reminders.
class PopupPass {
public:
    // The state event is the only thing that updates busy_: run() never marks a place itself, so
    // the two must stay connected for the pass to work.
    explicit PopupPass(DesktopPopups& popups) : popups_(popups) {
        QObject::connect(&popups_, &DesktopPopups::stateChanged, [this](int index) {
            // Any state but Closed counts as busy, so a place is taken as soon as its popup begins
            // to expand.
            busy_[static_cast<size_t>(index)] = popups_.place(index).state() != PopupState::Closed;
            // The flag is written first, so the pass started here already finds the closing place
            // free.
            if (!busy_[static_cast<size_t>(index)]) run();
        });
    }
    void add(int tag) { waiting_.push_back(tag); }
    // Shows waiting tags until the queue is empty or no place is free. The loop relies on show()
    // raising its state event before it returns: that event marks the place busy, and without it
    // freePlace() would give the same place again and the next tag would overwrite this one.
    void run() {
        while (!waiting_.empty()) {
            const int place = freePlace();
            if (place < 0) return;
            const int tag = waiting_.front();
            // Taken off the queue before the popup is touched, so a pass nested inside a state
            // event could not show the same tag again.
            waiting_.pop_front();
            DesktopPopup& popup = popups_.place(place);
            // A place is used again with its old items still in it; place 2 first holds tag 3 and
            // later tag 6, and item(0) must then be the new caption.
            popup.removeAllItems();
            popup.setTag(QString::number(tag));
            // The anchor is the popup's bottom right corner, and each place stands one popup
            // height of 128 above the one before. Place 1 has its anchor at y 912, so its window
            // starts at 912 - 128 = 784.
            popup.setAnchor(QPoint(1920, 1040 - 128 * place));
            popup.addItem(40, 20, 360, 33, QStringLiteral("Reminder %1").arg(tag)).setBold(true);
            popup.show();
        }
    }
    int waiting() const { return static_cast<int>(waiting_.size()); }

private:
    // Gives the lowest free index, or -1 when all five are busy, which makes run() leave the rest
    // of the queue waiting.
    int freePlace() const {
        for (size_t i = 0; i < busy_.size(); ++i) {
            if (!busy_[i]) return static_cast<int>(i);
        }
        return -1;
    }
    DesktopPopups& popups_;
    // The empty braces set every flag to false, so all places start free. The size must match the
    // number of popups the test creates, since the event's index is used here unchecked.
    std::array<bool, 5> busy_{};
    std::deque<int> waiting_;
};

TEST(DesktopPopups, FivePlacesStackInOnePassAndAClosedPlaceIsTakenAtOnce) {
    DesktopPopups popups(5);
    PopupPass pass(popups);
    // One tag more than there are places: tags 1 to 5 go to places 0 to 4 and tag 6 has to wait.
    for (int tag = 1; tag <= 6; ++tag) pass.add(tag);
    pass.run();

    EXPECT_EQ(pass.waiting(), 1);
    for (int place = 0; place < 5; ++place) {
        const DesktopPopup& popup = popups.place(place);
        EXPECT_EQ(popup.state(), PopupState::Shown);
        EXPECT_EQ(popup.tag(), QString::number(place + 1));
        EXPECT_EQ(popup.window()->geometry(), QRect(1540, 912 - 128 * place, 380, 128)) << place;
    }

    popups.place(2).close();  // its closed event runs the pass before close() returns
    EXPECT_EQ(pass.waiting(), 0);
    EXPECT_EQ(popups.place(2).tag(), QStringLiteral("6"));
    EXPECT_EQ(popups.place(2).state(), PopupState::Shown);
    EXPECT_EQ(popups.place(2).item(0).caption(), QStringLiteral("Reminder 6"));

    try {
        popups.place(5);
        FAIL() << "a sixth place must raise";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kSubscriptOutOfRange);
    }
}

class PopupItems : public ::testing::Test {
protected:
    // The tests address items by the order of adding: 0 title, 1 message, 2 hidden text, 3 lock, 4
    // OK. The ids differ from these positions on purpose of the log, which writes "position:id",
    // so a click on OK reads "4:1" and one on the lock "3:9".
    void SetUp() override {
        popup.setAnchor(QPoint(800, 600));
        popup.addItem(40, 20, 360, 33, QStringLiteral("Title")).setBold(true);
        auto& message = popup.addItem(40, 43, 360, 95, {});
        message.setWordWrap(true);
        // Nothing but the empty rectangle makes this item a hidden one; no other property is set
        // on it.
        popup.addItem(0, 0, 0, 0, QStringLiteral("the real message"));
        auto& lock = popup.addItem(348, 20, 361, 36, {});
        lock.setId(9);
        lock.setButton(true);
        lock.setIconKey(QStringLiteral("Lock"));
        auto& ok = popup.addItem(340, 105, 365, 118, QStringLiteral("OK"));
        ok.setId(1);
        ok.setHyperlink(true);
        ok.setBold(true);
        ok.setAlignment(Qt::AlignRight);
        QObject::connect(&popup, &DesktopPopup::itemClick, [this](int position) {
            clicks << QStringLiteral("%1:%2").arg(position).arg(popup.item(position).id());
        });
        popup.show();
    }
    void clickAt(QPoint point) { QTest::mouseClick(popup.window(), Qt::LeftButton, {}, point); }

    DesktopPopup popup;
    QStringList clicks;
};

TEST_F(PopupItems, HiddenItemsAreReadableButNeverDrawnOrClicked) {
    const controls::PopupItem& hidden = popup.item(2);
    EXPECT_TRUE(hidden.isHidden());
    EXPECT_FALSE(hidden.isClickable());
    EXPECT_EQ(hidden.caption(), QStringLiteral("the real message"));
    // The point is the corner where the empty rectangle lies, and userClick(2) then names the item
    // directly, so both ways of reaching it are tried.
    clickAt(QPoint(0, 0));
    popup.userClick(2);
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(PopupItems, OnlyLinksAndButtonsAreClickedAndChangesShowAtOnce) {
    clickAt(QPoint(360, 111));  // the OK link
    clickAt(QPoint(354, 28));   // the lock button
    clickAt(QPoint(100, 26));   // the title: plain text
    EXPECT_EQ(clicks, (QStringList{"4:1", "3:9"}));
    // The handler asks the item for its id at the moment of the click, so the new id appears in
    // the log without another show().
    popup.item(3).setId(10);
    popup.item(3).setIconKey(QStringLiteral("Unlock"));
    popup.userClick(3);
    EXPECT_EQ(clicks.last(), QStringLiteral("3:10"));
}

TEST_F(PopupItems, AHandlerMayCloseAndRefillThePopupItWasClickedIn) {
    // This handler runs after the one from SetUp, because Qt calls slots in the order of
    // connection. The first one reads item(4) while it still exists; after this one the popup
    // holds a single item, and userClick(4) has yet to return.
    QObject::connect(&popup, &DesktopPopup::itemClick, [this](int) {
        popup.close();
        popup.removeAllItems();
        popup.addItem(40, 20, 360, 33, QStringLiteral("next"));
        popup.show();
    });
    popup.userClick(4);
    EXPECT_EQ(popup.itemCount(), 1);
    EXPECT_EQ(popup.state(), PopupState::Shown);
}

TEST_F(PopupItems, WrappedTextIsMeasuredLineByLine) {
    controls::PopupItem& message = popup.item(1);
    message.setCaption(QStringLiteral("short"));
    const int oneLine = message.calcHeight();
    // Six words of 40 wide letters in a rectangle 320 wide, so the text has to wrap at the spaces.
    message.setCaption(QString(40, u'w').append(u' ').repeated(6));
    const int lines = message.calcHeight();
    EXPECT_GT(oneLine, 0);
    EXPECT_GE(lines, 3 * oneLine);
    // edgesRect takes edges, not a size: a bottom of 43 + 52 = 95 gives a height of 52, the most
    // this text may have in the layout from SetUp.
    message.setRect(controls::edgesRect(40, 43, 360, 43 + std::min(lines, 52)));
    EXPECT_EQ(message.rect().height(), 52);
}

TEST_F(PopupItems, TheCloseButtonClosesWithTheStateEvent) {
    QSignalSpy states(&popup, &DesktopPopup::stateChanged);
    // The point lies to the right of every item, the widest of which ends at 365, so no item can
    // take the click.
    clickAt(QPoint(370, 10));
    EXPECT_EQ(states.count(), 1);
    EXPECT_EQ(popup.state(), PopupState::Closed);
    EXPECT_FALSE(popup.window()->isVisible());
    popup.close();  // closed already: nothing
    EXPECT_EQ(states.count(), 1);
}

TEST(DesktopPopup, TheWindowStaysOnTopWithoutFrameTaskbarEntryOrFocus) {
    QWidget owner;
    // Another window is made active first, so the last check can tell whether showing the popup
    // took the activation away.
    owner.show();
    owner.activateWindow();
    DesktopPopup popup;
    popup.setAnchor(QPoint(1920, 1040));
    popup.show();
    const Qt::WindowFlags flags = popup.window()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(popup.window()->windowType(), Qt::Tool);
    EXPECT_TRUE(popup.window()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(popup.popupGeometry(), QRect(1540, 912, 380, 128));
    EXPECT_NE(QApplication::activeWindow(), popup.window());
}

TEST(DesktopPopup, AnAnimatedShowingReportsItsStartAtOnceAndItsEndLater) {
    for (PopupAnimation animation : {PopupAnimation::Fade, PopupAnimation::Slide, PopupAnimation::Unfold}) {
        const auto animated = [animation](DesktopPopup& popup, QPoint anchor) {
            popup.setAnchor(anchor);
            popup.setAnimation(animation);
            popup.setAnimationDuration(60);
        };
        DesktopPopup popup;
        animated(popup, QPoint(1000, 700));
        QList<PopupState> states;
        QObject::connect(&popup, &DesktopPopup::stateChanged, [&] { states << popup.state(); });
        popup.show();
        // Checked before any event loop runs, so the start must have been reported from inside
        // show().
        EXPECT_EQ(states, QList<PopupState>{PopupState::Expanding});
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup.state() == PopupState::Shown; }, 3000));
        EXPECT_EQ(states, (QList<PopupState>{PopupState::Expanding, PopupState::Shown}));
        EXPECT_EQ(popup.window()->geometry(), QRect(620, 572, 380, 128));

        // Closed while it still grows: no late "shown". Another popup's showing, as long and
        // begun after the close, ends after the closed one's would have.
        popup.close();
        popup.show();
        popup.close();
        DesktopPopup later;
        animated(later, QPoint(1000, 400));
        later.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return later.state() == PopupState::Shown; }, 3000));
        // Only the first popup writes to states, so the later one's Shown cannot be mistaken for a
        // late event of the closed one.
        EXPECT_EQ(states.last(), PopupState::Closed);
        EXPECT_EQ(popup.state(), PopupState::Closed);
    }
}

TEST(DesktopPopup, APopupStandingAsideKeepsItsStateAndComesBackAtItsAnchor) {
    DesktopPopup popup;
    popup.setAside(true);  // closed: nothing to set aside
    EXPECT_FALSE(popup.isAside());
    popup.setAnchor(QPoint(1000, 700));
    popup.setTag(QStringLiteral("7"));
    popup.addItem(40, 20, 360, 33, QStringLiteral("Tea"));
    popup.show();
    // Created after show(), so the count covers just the standing aside, the move and the return.
    QSignalSpy states(&popup, &DesktopPopup::stateChanged);
    popup.setAside(true);
    EXPECT_FALSE(popup.window()->isVisible());
    EXPECT_EQ(popup.state(), PopupState::Shown);
    popup.moveTo(QPoint(1000, 572));  // its place changes while it stands aside
    popup.setAside(false);
    EXPECT_TRUE(popup.window()->isVisible());
    // The window follows the anchor set meanwhile: 1000 - 380 = 620 and 572 - 128 = 444.
    EXPECT_EQ(popup.window()->geometry(), QRect(620, 444, 380, 128));
    EXPECT_EQ(popup.tag(), QStringLiteral("7"));
    EXPECT_EQ(popup.item(0).caption(), QStringLiteral("Tea"));
    EXPECT_EQ(states.count(), 0) << "standing aside is no change of state";

    // Closed while aside, it shows again as any closed popup does.
    popup.setAside(true);
    popup.close();
    EXPECT_FALSE(popup.isAside());
    // Visible again without setAside(false), since closing has ended the standing aside.
    popup.show();
    EXPECT_TRUE(popup.window()->isVisible());

    // Set aside while it grows: it still ends shown, and comes back whole.
    popup.close();
    popup.setAnimation(PopupAnimation::Slide);
    popup.setAnimationDuration(60);
    popup.show();
    popup.setAside(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.state() == PopupState::Shown; }, 3000));
    EXPECT_FALSE(popup.window()->isVisible());
    popup.setAside(false);
    // The anchor from moveTo has outlasted both closings, and the size is the full one although
    // the animation ran while the window was hidden.
    EXPECT_EQ(popup.window()->geometry(), QRect(620, 444, 380, 128));
}

}  // namespace
