// Where a menu opened by a button goes: below or above the button, beside it where it fits
// neither way, never over it and never past the screen.

#include "runtime/controls/MenuPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuPlacement, AMenuOpensBelowOrAboveItsButtonElseBesideItNeverOverIt) {
    const QRect screen(0, 0, 853, 505);  // 1280 x 800 at 1.5x above a panel
    const struct {
        const char* what;
        QSize menu;
        QRect button;
        QPoint expected;
    } cases[] = {
        {"fits below", {200, 300}, QRect(100, 100, 80, 24), {100, 124}},
        {"fits only above", {200, 300}, QRect(100, 400, 80, 24), {100, 100}},
        {"near the right edge: moved left, still below", {200, 100}, QRect(800, 50, 40, 24), {653, 74}},
        {"fits neither way: beside, on its right", {200, 480}, QRect(100, 240, 80, 24), {180, 25}},
        {"fits neither way at the right edge: on its left", {200, 480}, QRect(700, 240, 80, 24), {500, 25}},
        {"taller than the screen: from its top", {200, 900}, QRect(100, 240, 80, 24), {180, 0}},
    };
    for (const auto& c : cases) {
        const QPoint at = controls::menuPlaceAtButton(c.menu, c.button, screen);
        EXPECT_EQ(at, c.expected) << c.what;
        const QRect menu(at, c.menu);
        EXPECT_FALSE(menu.intersects(c.button)) << c.what << ": over its button";
        if (c.menu.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(menu)) << c.what << ": past the screen";
        }
    }
}

}  // namespace
