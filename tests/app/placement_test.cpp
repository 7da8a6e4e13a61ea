// Window placement in twips: first placement, save and restore in the normal, maximised and
// minimised states, the two preferences, off-screen positions and the reminder cascade.
// The screen is 1920 x 1080 pixels at 15 twips per pixel; windows on a 1024 x 768 screen are
// centred on their owner with their laid-out size and kept inside the work area.

#include "core/ErrTrap.h"
#include "app/mRegSettings.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/VbError.h"
#include "tests/support/FakeOsServices.h"

#include <gtest/gtest.h>

namespace {

using State = os::WindowFrame::State;
using testsupport::FakeWindowFrame;

// Each test starts with both saving preferences on, no reminder cascade under way and one fake
// screen installed for as long as the fixture lives. The tests then pass a fake window to
// SaveWindowConfig or GetWindowConfig and look at its rectangle and at the stored keys.
class PlacementTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        gSaveWindowLocation = true;
        gSaveWindowSize = true;
        // These are globals, so a value left by one test would shift the next one's reminder
        // windows. A top of 0 is what GetWindowConfig takes as "no cascade yet".
        gReminderWindowTop = 0;
        gReminderWindowLeft = 0;
    }
    // Returns "-" for a key that was not written, so a test can tell "nothing saved" from a saved
    // number or an empty text.
    static QString stored(const QString& section, const char* key) {
        return vb::GetSetting(mRegSettings::kProgramTitle, section, QString::fromLatin1(key), QStringLiteral("-"));
    }
    static void store(const QString& section, const char* key, const QString& value) {
        vb::SaveSetting(mRegSettings::kProgramTitle, section, QString::fromLatin1(key), value);
    }

    std::shared_ptr<testsupport::FakeScreens> screens_ = std::make_shared<testsupport::FakeScreens>();
    // Declared after screens_ because members are built in order of declaration and this one is
    // built from that pointer.
    os::ScopedService<os::Screens, &os::Services::setScreens> installed_{screens_};
};

TEST_F(PlacementTest, WithoutStoredPlacementWindowsAreCentredAndTheMainWindowSized) {
    FakeWindowFrame main(QStringLiteral("Form1"));
    mRegSettings::GetWindowConfig(main);
    // The centre is that of the whole screen, (960, 540), not of the area above the panel. 12000 /
    // 15 = 800 and 8355 / 15 = 557; half of 557 is cut to 278, so the window starts at (560, 262).
    EXPECT_EQ(main.rect, QRect(960 - 400, 540 - 278, 800, 557)) << "12000 x 8355 twips";
    EXPECT_EQ(main.windowState, State::Normal);

    FakeWindowFrame editor(QStringLiteral("Form2"), QRect(0, 0, 600, 400));
    mRegSettings::GetWindowConfig(editor);
    // Other windows keep the size they came with and are only moved: 960 - 300 = 660 and 540 - 200
    // = 340.
    EXPECT_EQ(editor.rect, QRect(660, 340, 600, 400));

    FakeWindowFrame login(QStringLiteral("Form24"), QRect(10, 20, 300, 200));
    mRegSettings::GetWindowConfig(login);
    EXPECT_EQ(login.rect, QRect(10, 20, 300, 200)) << "the login window stays where it was made";
}

TEST_F(PlacementTest, NormalStateRoundTripsThroughTwips) {
    // Saving multiplies pixels by 15: 100 becomes 1500, 50 becomes 750, 900 becomes 13500 and 600
    // becomes 9000. Loading divides again, so whole pixels come back exactly.
    FakeWindowFrame closing(QStringLiteral("Form1"), QRect(100, 50, 900, 600));
    mRegSettings::SaveWindowConfig(closing);
    const QString main = QStringLiteral("Main");
    EXPECT_EQ(stored(main, "MainLeft"), QStringLiteral("1500"));
    EXPECT_EQ(stored(main, "MainTop"), QStringLiteral("750"));
    EXPECT_EQ(stored(main, "MainWidth"), QStringLiteral("13500"));
    EXPECT_EQ(stored(main, "MainHeight"), QStringLiteral("9000"));
    EXPECT_EQ(stored(main, "WindowState"), QStringLiteral("0"));

    // Starts from a different rectangle, so the expected one can only have come from the store.
    FakeWindowFrame opening(QStringLiteral("Form1"), QRect(0, 0, 10, 10));
    mRegSettings::GetWindowConfig(opening);
    EXPECT_EQ(opening.rect, QRect(100, 50, 900, 600));
}

// The main window is saved twice, first normal and then maximised. The second save may change
// nothing but WindowState, or the size to return to from the maximised state would be lost.
TEST_F(PlacementTest, MaximisedSavesOnlyItsStateAndMinimisedNothing) {
    FakeWindowFrame window(QStringLiteral("Form1"), QRect(100, 50, 900, 600));
    mRegSettings::SaveWindowConfig(window);
    window.windowState = State::Maximized;
    // The rectangle of the maximised window; had it been saved, MainWidth would read 1920 * 15 =
    // 28800.
    window.rect = QRect(0, 0, 1920, 1040);
    mRegSettings::SaveWindowConfig(window);
    const QString main = QStringLiteral("Main");
    EXPECT_EQ(stored(main, "WindowState"), QStringLiteral("2"));
    EXPECT_EQ(stored(main, "MainWidth"), QStringLiteral("13500")) << "the normal size of before stays";

    // A fresh window gets both parts back: the state, and beneath it the rectangle saved while the
    // window was normal.
    FakeWindowFrame restored(QStringLiteral("Form1"));
    mRegSettings::GetWindowConfig(restored);
    EXPECT_EQ(restored.windowState, State::Maximized);
    EXPECT_EQ(restored.rect, QRect(100, 50, 900, 600)) << "the normal placement under the maximised one";

    // Form10 uses the section About, which nothing has written so far. A minimised window must
    // leave even the state key unwritten, or the next start would open it minimised.
    FakeWindowFrame minimised(QStringLiteral("Form10"), QRect(5, 5, 100, 100));
    minimised.windowState = State::Minimized;
    mRegSettings::SaveWindowConfig(minimised);
    EXPECT_EQ(stored(QStringLiteral("About"), "MainLeft"), QStringLiteral("-"));
    EXPECT_EQ(stored(QStringLiteral("About"), "WindowState"), QStringLiteral("-"));
}

// Where the desktop places the windows itself (a native Wayland run), nothing a window shows
// there is saved: the next start under X11 keeps the placement saved before.
TEST_F(PlacementTest, NoPlacementIsSavedWhereTheDesktopPlacesTheWindows) {
    FakeWindowFrame underX11(QStringLiteral("Form1"), QRect(100, 50, 900, 600));
    mRegSettings::SaveWindowConfig(underX11);
    // From here on the fake screens report that the program does not place its own windows, which
    // must turn each save into a no-op.
    screens_->placing = false;
    // Both states are tried because they write different keys: a normal save would put 0, 0, 21000
    // and 13500 over the position and size, a maximised one would put 2 over the state.
    for (const State state : {State::Normal, State::Maximized}) {
        FakeWindowFrame placedByTheDesktop(QStringLiteral("Form1"), QRect(0, 0, 1400, 900));
        placedByTheDesktop.windowState = state;
        mRegSettings::SaveWindowConfig(placedByTheDesktop);
    }
    const QString main = QStringLiteral("Main");
    // The five values are compared as one line, so a failure shows at once which of them changed.
    const QStringList kept{stored(main, "MainLeft"), stored(main, "MainTop"), stored(main, "MainWidth"),
                           stored(main, "MainHeight"), stored(main, "WindowState")};
    EXPECT_EQ(kept.join(QLatin1Char(' ')).toStdString(), "1500 750 13500 9000 0") << "left, top, width, height, state";
}

// The first save runs with both preferences on and writes position and state; the second runs with
// both off and must leave those keys as they are. Loading does not look at the preferences.
TEST_F(PlacementTest, PreferencesGovernWritingButNotRestoring) {
    const QString section = QStringLiteral("ReminderOptions");
    FakeWindowFrame editor(QStringLiteral("Form2"), QRect(200, 100, 500, 400));
    mRegSettings::SaveWindowConfig(editor);
    EXPECT_EQ(stored(section, "MainWidth"), QStringLiteral("-")) << "only the main window stores its size";

    gSaveWindowLocation = false;
    gSaveWindowSize = false;
    editor.rect.moveTo(700, 300);
    editor.windowState = State::Maximized;
    mRegSettings::SaveWindowConfig(editor);
    // Still 200 * 15 from the first save; the move to 700 would have given 10500. The state
    // likewise stays 0 although the window is now maximised.
    EXPECT_EQ(stored(section, "MainLeft"), QStringLiteral("3000"));
    EXPECT_EQ(stored(section, "WindowState"), QStringLiteral("0"));

    // Both preferences are still off here, yet the stored position is applied: they stop writing,
    // not reading.
    FakeWindowFrame reopened(QStringLiteral("Form2"), QRect(0, 0, 500, 400));
    mRegSettings::GetWindowConfig(reopened);
    EXPECT_EQ(reopened.rect.topLeft(), QPoint(200, 100));
}

// The same rectangle is saved for each window, so 20 * 15 = 300 under a section shows that this
// window's save reached it. The sections differ from row to row, so no row can pass on another's
// value.
TEST_F(PlacementTest, EachWindowUsesItsOwnSection) {
    const struct {
        const char* window;
        const char* section;
    } table[] = {{"Form1", "Main"},           {"Form2", "ReminderOptions"}, {"Form4", "Preferences"},
                 {"Form5", "WhenClose"},      {"Form10", "About"},          {"Form24", "Login"},
                 {"Form25", "LoginOptions"},  {"Form77", "SendingMail"}};
    for (const auto& row : table) {
        FakeWindowFrame window(QString::fromLatin1(row.window), QRect(20, 40, 300, 200));
        mRegSettings::SaveWindowConfig(window);
        EXPECT_EQ(stored(QString::fromLatin1(row.section), "MainLeft"), QStringLiteral("300")) << row.window;
        EXPECT_EQ(mRegSettings::placementSection(QString::fromLatin1(row.window)), QString::fromLatin1(row.section));
    }
    EXPECT_EQ(stored(QStringLiteral("Preferences"), "MainWidth"), QStringLiteral("-"));
    // Form3, the reminder window, has no section: its place comes from the cascade and not from
    // the store. An unknown name gives an empty string too.
    EXPECT_EQ(mRegSettings::placementSection(QStringLiteral("Form3")), QString());
    EXPECT_EQ(mRegSettings::placementSection(QStringLiteral("form1")), QString()) << "names compare exactly";
}

// The stored twips give 4000, -6000 and 1060 pixels, all outside the screen or its work area. Each
// coordinate is moved just far enough for the 300 x 200 window to fit: in the first case left
// becomes 1620 while the top of 200 stays, in the last the top becomes 840 while the left of 100
// stays.
TEST_F(PlacementTest, PositionsOffEveryScreenAreBroughtBack) {
    const struct {
        const char* what;
        const char* left;
        const char* top;
        QPoint expected;
    } cases[] = {
        {"a screen that is gone", "60000", "3000", QPoint(1920 - 300, 200)},
        {"far above and left", "-90000", "-90000", QPoint(0, 0)},
        {"below the panel", "1500", "15900", QPoint(100, 1040 - 200)},
    };
    for (const auto& c : cases) {
        // Both keys are written anew in each round, so the cases do not depend on their order. No
        // size is stored, so the window keeps its own.
        store(QStringLiteral("Login"), "MainLeft", QString::fromLatin1(c.left));
        store(QStringLiteral("Login"), "MainTop", QString::fromLatin1(c.top));
        FakeWindowFrame login(QStringLiteral("Form24"), QRect(0, 0, 300, 200));
        mRegSettings::GetWindowConfig(login);
        EXPECT_EQ(login.rect, QRect(c.expected, QSize(300, 200))) << c.what;
    }
}

// The first reminder window is centred, at 960 - 150 = 810 and 540 - 75 = 465, and leaves its
// position in the two globals. Each later one adds 200 to both globals and takes its own place
// from the sum.
TEST_F(PlacementTest, ReminderWindowsCascadeBy200Twips) {
    FakeWindowFrame first(QStringLiteral("Form3"), QRect(0, 0, 300, 150));
    mRegSettings::GetWindowConfig(first);
    EXPECT_EQ(first.rect.topLeft(), QPoint(810, 465));
    EXPECT_EQ(gReminderWindowLeft, 810 * 15);
    EXPECT_EQ(gReminderWindowTop, 465 * 15);

    for (int n = 1; n <= 2; ++n) {
        FakeWindowFrame next(QStringLiteral("Form3"), QRect(0, 0, 300, 150));
        next.windowState = State::Maximized;
        mRegSettings::GetWindowConfig(next);
        EXPECT_EQ(gReminderWindowLeft, 810 * 15 + 200 * n);
        EXPECT_EQ(gReminderWindowTop, 465 * 15 + 200 * n);
        // The globals stay in twips and only the window's position is rounded, so the fraction is
        // not lost between steps. 12350 / 15 = 823.3 gives 823 and 12550 / 15 = 836.7 gives 837:
        // the steps are 13 and then 14 pixels.
        EXPECT_EQ(next.rect.topLeft(), QPoint(qRound((810 * 15 + 200 * n) / 15.0), qRound((465 * 15 + 200 * n) / 15.0)));
        EXPECT_EQ(next.windowState, State::Maximized) << "the cascade leaves the state alone";
    }
    EXPECT_EQ(stored(QStringLiteral("Main"), "MainLeft"), QStringLiteral("-"));

    // Clearing the top alone is enough; the left still holds the last step's value and is ignored
    // when the next window is centred.
    gReminderWindowTop = 0;  // no reminder window open any more: a new cascade
    FakeWindowFrame fresh(QStringLiteral("Form3"), QRect(0, 0, 300, 150));
    mRegSettings::GetWindowConfig(fresh);
    EXPECT_EQ(fresh.rect.topLeft(), QPoint(810, 465));
}

TEST_F(PlacementTest, AReminderWindowCascadeThatWouldLeaveTheWorkAreaStartsAgainInsideIt) {
    screens_->areas = {{QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)}};  // a panel on top
    FakeWindowFrame first(QStringLiteral("Form3"), QRect(0, 0, 300, 150));
    mRegSettings::GetWindowConfig(first);
    // 930 * 15 = 13950, and one step more is 14150, or 943 pixels. With a height of 150 the window
    // would end at 1093, below the work area's edge at 1080.
    gReminderWindowTop = (1080 - 150) * 15;  // the next step would reach below the screen
    FakeWindowFrame next(QStringLiteral("Form3"), QRect(0, 0, 300, 150));
    mRegSettings::GetWindowConfig(next);
    // Only the top ran out of room, but both coordinates start again, from the corner of the work
    // area and not of the screen: 200 and 600 + 200 = 800 twips, which round to 13 and 53 pixels.
    // The third window's 400 and 1000 twips round to 27 and 67.
    EXPECT_EQ(gReminderWindowLeft, 0 * 15 + 200);
    EXPECT_EQ(gReminderWindowTop, 40 * 15 + 200);
    EXPECT_EQ(next.rect.topLeft(), QPoint(13, 53)) << "one step inside the work area's corner";

    FakeWindowFrame third(QStringLiteral("Form3"), QRect(0, 0, 300, 150));
    mRegSettings::GetWindowConfig(third);
    EXPECT_EQ(third.rect.topLeft(), QPoint(27, 67)) << "and the cascade goes on from there";
}

// A 1024 x 768 screen with a panel of 28 pixels at its foot; windows have a title bar of 24
// and borders of 2 pixels.
class SmallScreenPlacement : public PlacementTest {
protected:
    // Replaces the larger screen once the base fixture has installed it. The work area ends at 768
    // - 28 = 740.
    SmallScreenPlacement() { screens_->areas = {{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)}}; }
    // Makes a window as it is before its first layout: its rectangle is still a meaningless 100 x
    // 30, and the size it needs is found only in the hint. The tests expect the hint's size, so
    // using the rectangle's would fail them.
    static FakeWindowFrame unsized(const char* name, QSize hint) {
        FakeWindowFrame window(QString::fromLatin1(name), QRect(0, 0, 100, 30));  // before its layout
        window.hint = hint;
        window.frame = QMargins(2, 24, 2, 2);
        return window;
    }
    // The rectangle holds the frame's top left corner but the size without the frame. The borders
    // add 2 + 2 = 4 to the width, the title bar and the lower border 24 + 2 = 26 to the height.
    static QRect outer(const FakeWindowFrame& window) {
        return QRect(window.rect.topLeft(), window.rect.size() + QSize(4, 26));
    }
    const QRect workArea{0, 0, 1024, 740};
};

TEST_F(SmallScreenPlacement, AWindowIsCentredOnItsOwnerWithItsLaidOutSize) {
    FakeWindowFrame options = unsized("Form4", QSize(600, 340));
    options.owner = QRect(100, 80, 800, 557);
    mRegSettings::GetWindowConfig(options);
    // The owner's centre is (100 + 400, 80 + 278) = (500, 358), with half of 557 cut to 278. Half
    // the window's 600 x 340 is taken off, which gives (200, 188).
    EXPECT_EQ(options.rect, QRect(500 - 300, 358 - 170, 600, 340));

    FakeWindowFrame alone = unsized("Form77", QSize(380, 220));
    mRegSettings::GetWindowConfig(alone);
    EXPECT_EQ(alone.rect, QRect(512 - 190, 384 - 110, 380, 220)) << "no owner shown: the screen";
}

// Centring alone would put the window at (790, 620) for the first owner and at (-310, -180) for
// the second. It has to be moved back inside with its frame counted in, and not shrunk, because
// 424 x 286 fits into the work area.
TEST_F(SmallScreenPlacement, WindowsStayInsideTheWorkAreaWithTheirFrame) {
    const struct {
        const char* what;
        QRect owner;
    } owners[] = {
        {"an owner at the lower right", QRect(800, 600, 400, 300)},
        {"an owner at the upper left, partly off the screen", QRect(-300, -200, 400, 300)},
    };
    for (const auto& c : owners) {
        FakeWindowFrame access = unsized("Form25", QSize(420, 260));
        access.owner = c.owner;
        mRegSettings::GetWindowConfig(access);
        EXPECT_TRUE(workArea.contains(outer(access))) << c.what;
        EXPECT_EQ(access.rect.size(), QSize(420, 260)) << c.what;
    }
}

// The stored twips carry no scale, so they are read at 15 per pixel whatever they were saved at.
// The main window comes out as 1300 x 867 at (1333, 800), too large and off the screen, and is
// both shrunk and moved.
TEST_F(SmallScreenPlacement, PlacementsSavedAtAnotherScaleOrOnALargerScreenComeBackInside) {
    // Saved at 10 twips per pixel on a 2560 x 1440 screen.
    store(QStringLiteral("Main"), "MainLeft", QStringLiteral("20000"));
    store(QStringLiteral("Main"), "MainTop", QStringLiteral("12000"));
    store(QStringLiteral("Main"), "MainWidth", QStringLiteral("19500"));
    store(QStringLiteral("Main"), "MainHeight", QStringLiteral("13000"));
    FakeWindowFrame main = unsized("Form1", QSize(300, 200));
    mRegSettings::GetWindowConfig(main);
    EXPECT_EQ(outer(main), workArea) << "moved and shrunk to the work area";
    store(QStringLiteral("Preferences"), "MainLeft", QStringLiteral("24000"));
    store(QStringLiteral("Preferences"), "MainTop", QStringLiteral("14000"));
    FakeWindowFrame options = unsized("Form4", QSize(600, 340));
    mRegSettings::GetWindowConfig(options);
    // Only a position is stored for this window, so it keeps its hinted size. 24000 and 14000
    // twips are (1600, 933), which is pulled back to the lower right corner at (420, 374).
    EXPECT_EQ(outer(options), QRect(1024 - 604, 740 - 366, 604, 366));
}

// The width is the larger of the hint and 800, but at most the screen's width less the borders:
// 930 stays, 1400 becomes 1020 and 500 becomes 800. The hinted height of 300 is below 557 in all
// three cases, so 557 holds.
TEST_F(SmallScreenPlacement, AFirstMainWindowIsWideEnoughForItsListsWithinTheScreen) {
    FakeWindowFrame main = unsized("Form1", QSize(930, 300));
    mRegSettings::GetWindowConfig(main);
    EXPECT_EQ(main.rect.size(), QSize(930, 557));
    FakeWindowFrame wider = unsized("Form1", QSize(1400, 300));
    mRegSettings::GetWindowConfig(wider);
    EXPECT_EQ(wider.rect.width(), 1024 - 4) << "no wider than the screen";
    FakeWindowFrame narrow = unsized("Form1", QSize(500, 300));
    mRegSettings::GetWindowConfig(narrow);
    EXPECT_EQ(narrow.rect.size(), QSize(800, 557)) << "12000 x 8355 twips at least";
}

// A stored MainLeft makes the procedure go on to read the other keys, so a missing MainTop is an
// error and not a reason to centre the window. A WindowState of 9 is a number but no known state,
// and raises the same error.
TEST_F(PlacementTest, StoredValuesThatAreNoNumbersStopThePlacement) {
    store(QStringLiteral("About"), "MainLeft", QStringLiteral("300"));  // MainTop missing
    FakeWindowFrame about(QStringLiteral("Form10"), QRect(0, 0, 300, 200));
    EXPECT_THROW(mRegSettings::GetWindowConfig(about), vb::VbError);
    store(QStringLiteral("About"), "MainTop", QStringLiteral("600"));
    store(QStringLiteral("About"), "WindowState", QStringLiteral("9"));
    EXPECT_THROW(mRegSettings::GetWindowConfig(about), vb::VbError);
    // The second call had already applied 300 / 15 = 20 and 600 / 15 = 40 before it reached the
    // bad state, and the error does not take that back.
    EXPECT_EQ(about.rect.topLeft(), QPoint(20, 40)) << "the position before the bad key stays";
}

}  // namespace
