// Message-box answers, screen clamping and the service registry.

#include "runtime/os/MessageBoxes.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace os::msgbox;

// Without a default-button flag the yes/no sets answer No, while the other unflagged sets here
// answer their first button. An explicit flag wins over that rule: vbYesNoCancel alone gives No,
// with vbDefaultButton3 it gives Cancel.
TEST(MsgBoxStyles, DefaultButtonIsNoForYesNoUnlessAnotherIsChosen) {
    const struct {
        int style;
        int expected;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel | vbDefaultButton2, vbCancel},
        {vbYesNo, vbNo},
        {vbYesNo | vbQuestion, vbNo},
        {vbYesNo | vbDefaultButton2, vbNo},
        {vbYesNoCancel, vbNo},
        {vbYesNoCancel | vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
        {vbRetryCancel, vbRetry},
        {vbOKOnly | vbDefaultButton3, vbOK},  // no third button: the first one
    };
    for (const auto& c : cases) EXPECT_EQ(defaultAnswer(c.style), c.expected) << c.style;
}

TEST(MsgBoxStyles, AnswersAreRecordedAndTitledWithTheProgram) {
    auto boxes = std::make_shared<testsupport::FakeMessageBoxes>();
    // One answer is queued for two boxes. The first call must return it; the second must return
    // vbNo, the value the table above expects for a plain vbYesNo.
    boxes->answers = {vbYes};
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> installed(boxes);
    QCoreApplication::setApplicationName(QStringLiteral("Quillaby"));
    EXPECT_EQ(os::MsgBox(QStringLiteral("Delete?"), vbYesNo | vbQuestion), vbYes);
    EXPECT_EQ(os::MsgBox(QStringLiteral("Again?"), vbYesNo, QStringLiteral("Own title")), vbNo);
    // The checks below index into the list, so a wrong count has to end the test here.
    ASSERT_EQ(boxes->shown.size(), 2);
    EXPECT_EQ(boxes->shown[0].title, QStringLiteral("Quillaby"));
    EXPECT_EQ(boxes->shown[0].style, vbYesNo | vbQuestion);
    EXPECT_EQ(boxes->shown[1].title, QStringLiteral("Own title"));
}

TEST(ScreenClamp, RectanglesAreBroughtOntoTheScreenTheyOverlapMost) {
    // Each entry pairs a screen's whole area with the part its panel leaves free. Overlap picks
    // the screen, and the free part bounds the result. The rectangle at (3000, 900) touches only
    // the second screen, so x becomes 1920 + 1280 - 400 = 2800 and y becomes 30 + 994 - 300 = 724.
    // A rectangle that is too large is also cut to the free size.
    const QList<os::ScreenArea> screens = {
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},     // panel at the bottom
        {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)}, // panel at the top
    };
    const struct {
        const char* what;
        QRect rect;
        QRect expected;
    } cases[] = {
        {"inside stays", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"off every screen: onto the primary", QRect(9000, 200, 400, 300), QRect(1520, 200, 400, 300)},
        {"negative, off to the left", QRect(-3000, -500, 400, 300), QRect(0, 0, 400, 300)},
        {"under the panel", QRect(100, 900, 400, 300), QRect(100, 740, 400, 300)},
        {"mostly on the second screen", QRect(3000, 900, 400, 300), QRect(2800, 724, 400, 300)},
        {"larger than the screen", QRect(10, 10, 3000, 2000), QRect(0, 0, 1920, 1040)},
    };
    for (const auto& c : cases) EXPECT_EQ(os::clampOntoScreens(c.rect, screens), c.expected) << c.what;
}

TEST(ServiceRegistry, InstalledServicesAreUsedAndPutBack) {
    auto launcher = std::make_shared<testsupport::FakeLauncher>();
    {
        // The inner block ends the installation before the checks below, while the outer pointer
        // keeps the fake alive to be read.
        os::ScopedService<os::Launcher, &os::Services::setLauncher> installed(launcher);
        os::services().launcher().openUrl(QUrl(QStringLiteral("mailto:a@b.c")));
    }
    EXPECT_EQ(launcher->openedUrls.size(), 1);
    EXPECT_NE(&os::services().launcher(), launcher.get());
}

}  // namespace
