// The desktop platform the program asks for: X11 wherever a display is there and the session
// names none or Wayland; what the command line or the session names otherwise stays.

#include "program/PlatformChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformChoice, AnXDisplayIsUsedUnlessTheCommandLineOrTheSessionNamesAnotherPlatform) {
    const struct {
        const char* session;
        bool display;
        QStringList arguments;
        const char* chosen;
    } cases[] = {
        {"", true, {}, "xcb"},
        {"wayland", true, {}, "xcb"},
        {"wayland-egl", true, {}, "xcb"},
        {"wayland;xcb", true, {}, "xcb"},
        {"xcb", true, {}, ""},  // X11 already
        {"xcb;wayland", true, {}, ""},
        {"offscreen", true, {}, ""},
        {"wayland", false, {}, ""},  // no X server to go to
        {"", false, {}, ""},
        {"wayland", true, {QStringLiteral("-platform"), QStringLiteral("wayland")}, ""},
        {"", true, {QStringLiteral("--platform"), QStringLiteral("offscreen")}, ""},
        {"wayland", true, {QStringLiteral("tasks.qlby")}, "xcb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(program::PlatformToChoose(c.session, c.display, c.arguments), QByteArray(c.chosen))
            << "QT_QPA_PLATFORM=" << c.session << (c.display ? " with" : " without") << " a display, "
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
