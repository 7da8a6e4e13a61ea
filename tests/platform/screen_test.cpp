// The taskbar edge from the work area, the main window's size limits, and the closing fade.

#include "core/ErrTrap.h"
#include "app/mRegSettings.h"
#include "platform/mAnimateWindow.h"
#include "platform/mNoWindowResize.h"
#include "platform/mResolutionAndDesktop.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"

#include <gtest/gtest.h>

namespace {

// Replaces the real screens with a fake whose areas and twips per pixel each test sets, so results
// do not depend on the display.
class ScreenTest : public testing::Test {
protected:
    void SetUp() override { ErrTrap::reset(); }
    std::shared_ptr<testsupport::FakeScreens> screens_ = std::make_shared<testsupport::FakeScreens>();
    os::ScopedService<os::Screens, &os::Services::setScreens> installed_{screens_};
};

TEST_F(ScreenTest, TaskbarEdgeFollowsTheWorkArea) {
    const QRect screen(0, 0, 1920, 1080);
    // The edge is the one side where the work area stops short of its screen. None or two such
    // sides give EdgeNone. Sides are compared with the screen's own, not with 0: on the second
    // screen the work area starts at 30 and ends at 30 + 994 = 1024, the screen's lower end, so
    // only the top differs.
    const struct {
        const char* what;
        QRect screen;
        QRect workArea;
        qint16 edge;
    } cases[] = {
        {"bottom", screen, QRect(0, 0, 1920, 1040), mResolutionAndDesktop::EdgeBottom},
        {"top", screen, QRect(0, 40, 1920, 1040), mResolutionAndDesktop::EdgeTop},
        {"left", screen, QRect(60, 0, 1860, 1080), mResolutionAndDesktop::EdgeLeft},
        {"right", screen, QRect(0, 0, 1860, 1080), mResolutionAndDesktop::EdgeRight},
        {"hidden panel", screen, screen, mResolutionAndDesktop::EdgeNone},
        {"two edges", screen, QRect(60, 0, 1860, 1040), mResolutionAndDesktop::EdgeNone},
        {"second screen left of the primary, panel on top", QRect(-1280, 0, 1280, 1024),
         QRect(-1280, 30, 1280, 994), mResolutionAndDesktop::EdgeTop},
    };
    for (const auto& c : cases) {
        screens_->areas = {{c.screen, c.workArea}};
        EXPECT_EQ(mResolutionAndDesktop::GetTaskbarEdge(), c.edge) << c.what;
    }
    // Started at -1, which no expected value equals, so an output left unwritten would show.
    qint32 left = -1, top = -1, width = -1, height = -1;
    screens_->areas = {{screen, QRect(0, 40, 1920, 1040)}};
    mResolutionAndDesktop::GetWorkArea(left, top, width, height);
    EXPECT_EQ(QRect(left, top, width, height), QRect(0, 40, 1920, 1040));
}

TEST_F(ScreenTest, SizeLimitsAre5000TwipsAndTheScreen) {
    const struct {
        double twipsPerPixel;
        int minimum;
    } cases[] = {{15.0, 333}, {12.0, 416}, {14.6, 333}, {7.5, 625}};
    for (const auto& c : cases) {
        screens_->twipsX = screens_->twipsY = c.twipsPerPixel;
        testsupport::FakeWindowFrame main(QStringLiteral("Form1"));
        mNoWindowResize::Install(main);
        EXPECT_EQ(main.minimum, QSize(c.minimum, c.minimum)) << c.twipsPerPixel;
        EXPECT_EQ(main.maximum, QSize(1920, 1080)) << c.twipsPerPixel;
    }
}

TEST_F(ScreenTest, OnlyNormalWindowsFadeAndOnlyForAPositiveTime) {
    using State = os::WindowFrame::State;
    const struct {
        const char* what;
        bool animation;
        qint16 speed;
        State state;
        QList<int> fades;
    } cases[] = {
        {"normal", true, 300, State::Normal, {300}},
        {"preference off", false, 300, State::Normal, {}},
        {"minimised", true, 300, State::Minimized, {}},
        {"maximised", true, 300, State::Maximized, {}},
        {"zero time", true, 0, State::Normal, {}},
        {"negative time would never end", true, -1, State::Normal, {}},
    };
    for (const auto& c : cases) {
        // Both settings are globals that keep their values after a case, so each round sets the
        // two of them again.
        gWindowAnimation1 = c.animation;
        gAnimationSpeed = c.speed;
        testsupport::FakeWindowFrame window(QStringLiteral("Form2"));
        window.windowState = c.state;
        mAnimateWindow::AnimClose(window);
        // The window records the duration of each fade, so {300} means exactly one fade at the set
        // speed and an empty list means none was started.
        EXPECT_EQ(window.fades, c.fades) << c.what;
    }
}

}  // namespace
