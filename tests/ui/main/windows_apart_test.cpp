// Where the notice window stands so that it covers none of the windows it steps aside from: the
// shortest way out, past the edges of two windows side by side where one edge leads into the
// other, and only inside the work area.

#include "ui/main/WindowsApart.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsApart, TheShortestWayOutThatCoversNoneAndStaysInTheWorkArea) {
    const QRect work(0, 0, 1000, 800);
    const QRect wanted(300, 300, 400, 200);  // x 300..699, y 300..499
    const struct {
        const char* others;
        QList<QRect> windows;
        QRect placed;
    } cases[] = {
        {"none", {}, wanted},
        {"one beside it", {QRect(720, 300, 200, 200)}, wanted},
        {"one over its foot: up", {QRect(250, 450, 500, 300)}, QRect(300, 242, 400, 200)},
        {"one over its head: down", {QRect(250, 50, 500, 300)}, QRect(300, 358, 400, 200)},
        {"a tall one over its right: left", {QRect(600, 0, 300, 800)}, QRect(192, 300, 400, 200)},
        // Each way past one edge leads into the other window or off the screen: below the one and
        // right of the other.
        {"two side by side", {QRect(200, 150, 300, 600), QRect(510, 0, 100, 500)}, QRect(508, 508, 400, 200)},
        {"no room anywhere", {QRect(0, 0, 1000, 800)}, wanted},
    };
    for (const auto& c : cases) {
        const QRect placed = mainwindow::placedApart(wanted, c.windows, work);
        EXPECT_EQ(placed, c.placed) << c.others << ": " << placed.x() << "," << placed.y();
        if (placed != wanted) {
            EXPECT_TRUE(work.contains(placed)) << c.others;
            for (const QRect& other : c.windows) EXPECT_FALSE(placed.intersects(other)) << c.others;
        }
    }
}

// Where no place clear of a large window is left (an options window in the middle of a small
// screen), the window stands where it covers least of it, in a corner of the work area.
TEST(WindowsApart, WhereNothingIsClearTheLeastCoveredPlace) {
    const QRect work(0, 0, 1280, 800);
    const QRect notice(420, 288, 440, 248);
    const QRect options(255, 231, 773, 360);
    EXPECT_EQ(mainwindow::placedApart(notice, options, work), QRect(0, 0, 440, 248));
    EXPECT_EQ(mainwindow::placedApart(notice, options, QRect(0, 0, 400, 800)), notice) << "larger than the work area";
}

}  // namespace
