// The tray icon: balloon texts cut to their lengths, the real icon where the desktop has no
// notification area, its menu rebuilt before every showing, and the registration.

#include "runtime/os/Services.h"
#include "runtime/os/TrayIcon.h"
#include "tests/support/FakeOsServices.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Checks the tray from its plain text helpers up to the real Qt icon and the service that hands an
// icon to the program. The tests on the real icon have to pass with or without a notification
// area, while the service test installs a fake that records its calls and can raise clicks itself.
TEST(TrayBalloon, TitleAndTextAreCutToTheirLengths) {
    // Lengths lie on both sides of the two limits: 64 characters lose one as a title but none as a
    // text, and 256 lose one as a text.
    const struct {
        int length;
        int title;
        int text;
    } cases[] = {{0, 0, 0}, {62, 62, 62}, {63, 63, 63}, {64, 63, 64}, {255, 63, 255}, {256, 63, 255}, {1000, 63, 255}};
    for (const auto& c : cases) {
        const QString given(c.length, u'x');
        EXPECT_EQ(os::balloonTitle(given).size(), c.title) << c.length;
        EXPECT_EQ(os::balloonText(given).size(), c.text) << c.length;
    }
}

TEST(QtTrayIcon, ShowsOnlyWhereTheDesktopHasANotificationArea) {
    os::QtTrayIcon tray;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    // The platform's own answer is the expected value below, so the test holds on either kind of
    // desktop.
    const bool available = tray.isAvailable();
    EXPECT_EQ(tray.add(QStringLiteral("OK"), QIcon(pixmap), QStringLiteral("Quillaby")), available);
    EXPECT_EQ(tray.isShown(), available);
    EXPECT_EQ(tray.modify(QStringLiteral("Privacy"), QIcon(pixmap), QStringLiteral("Quillaby")), available);
    tray.showBalloon(QStringLiteral("Quillaby"), QStringLiteral("Hello"), 1);
    tray.remove();
    EXPECT_FALSE(tray.isShown());
    // Once the icon is removed there is nothing to modify, even where a notification area exists.
    EXPECT_FALSE(tray.modify(QStringLiteral("OK"), QIcon(pixmap), QStringLiteral("Quillaby")));
}

TEST(QtTrayIcon, TheMenuIsFilledAtOnceAndRebuiltBeforeEveryShowing) {
    os::QtTrayIcon tray;
    int builds = 0;
    QMenu* attached = nullptr;
    tray.setMenuBuilder([&](QMenu& menu) {
        ++builds;
        attached = &menu;
        EXPECT_TRUE(menu.actions().isEmpty());  // emptied before each build
        menu.addAction(QStringLiteral("Build %1").arg(builds));
    });
    ASSERT_EQ(builds, 1);
    ASSERT_NE(attached, nullptr);
    // Showing the menu triggers the second build; popup returns without waiting for a choice.
    attached->popup(QPoint(10, 10));
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(attached->actions().size(), 1);
    EXPECT_EQ(attached->actions().first()->text(), QStringLiteral("Build 2"));
    attached->close();
}

TEST(TrayIconService, TheInstalledIconIsTheOneTheProgramGets) {
    auto fake = std::make_shared<testsupport::FakeTrayIcon>();
    // The installation lasts as long as this object, so the reference taken below is used only
    // within its scope.
    os::ScopedService<os::TrayIcon, &os::Services::setTrayIcon> installed(fake);
    os::TrayIcon& tray = os::services().trayIcon();
    EXPECT_EQ(&tray, fake.get());
    tray.showBalloon(QStringLiteral("Quillaby"), QStringLiteral("no icon yet"), 1);
    // A balloon asked for before the icon was added is dropped.
    EXPECT_TRUE(fake->balloons.isEmpty());
    EXPECT_TRUE(tray.add(QStringLiteral("OK"), {}, QStringLiteral("Quillaby")));
    QList<os::TrayClick> clicks;
    tray.setClickHandler([&](os::TrayClick click) { clicks << click; });
    fake->click(os::TrayClick::Double);
    EXPECT_EQ(clicks, QList<os::TrayClick>{os::TrayClick::Double});
    EXPECT_EQ(fake->calls, QStringList{"add OK|Quillaby"});
}

}  // namespace
