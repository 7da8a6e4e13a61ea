// WhenClose/ShowAgain: what asks for the close notice.

#include "ui/main/Form5.h"

#include "app/mRegSettings.h"
#include "runtime/vb/Settings.h"

#include <gtest/gtest.h>

// Checks how the stored text decides whether the close notice appears: only text that reads as a
// non-zero number turns it off, so " 2 " and "-1" do and "abc" does not.
TEST(CloseNoticeSetting, AnythingButANonZeroNumberShowsTheNotice) {
    // Has to come before the loop, whose first save ends the missing state.
    EXPECT_TRUE(mainwindow::CloseNoticeWanted()) << "missing";
    const struct {
        const char* stored;
        bool wanted;
    } cases[] = {{"0", true}, {"1", false}, {"abc", true}, {"", true}, {" 2 ", false}, {"-1", false}};
    for (const auto& c : cases) {
        vb::SaveSetting(mRegSettings::kProgramTitle, QStringLiteral("WhenClose"), QStringLiteral("ShowAgain"),
                        QString::fromLatin1(c.stored));
        EXPECT_EQ(mainwindow::CloseNoticeWanted(), c.wanted) << c.stored;
    }
}
