// The autostart entry through mStartUp: on, off, presence, and the failure message.

#include "core/ErrTrap.h"
#include "app/mRegSettings.h"
#include "app/mStartUp.h"
#include "runtime/os/AutostartEntry.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"
#include "texts/mLanguageEng.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Switches the program's autostart entry on and off and checks both the file on disk and the
// global gStartUp. SetStartUp carries gStartUp into the entry, and GetStartUpRegValue carries the
// entry's presence back into gStartUp. Fake message boxes record what would be shown, so a test
// can check for silence or for the exact message.
class StartUpTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        // The failure test compares the message word for word, so the English texts must be loaded
        // first.
        mLanguageEng::lngEng();
    }
    std::shared_ptr<testsupport::FakeMessageBoxes> boxes_ = std::make_shared<testsupport::FakeMessageBoxes>();
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> installed_{boxes_};
};

TEST_F(StartUpTest, OnWritesTheProgramsEntryOffRemovesItQuietly) {
    mStartUp::SetRunAtStartup(QStringLiteral("quillaby"), QStringLiteral("/home/u/My Apps"), true);
    QFile entry(os::autostartFilePath(QStringLiteral("quillaby")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The folder holds a blank, so the whole program path stands in quotes; the line ends right
    // after it, without arguments.
    EXPECT_TRUE(entry.readAll().contains("Exec=\"/home/u/My Apps/quillaby\"\n"));
    EXPECT_TRUE(mStartUp::WillRunAtStartup(QStringLiteral("quillaby")));
    mStartUp::SetRunAtStartup(QStringLiteral("quillaby"), QStringLiteral("/home/u/My Apps"), false);
    EXPECT_FALSE(mStartUp::WillRunAtStartup(QStringLiteral("quillaby")));
    // Switching off again with no entry left must not count as an error.
    mStartUp::SetRunAtStartup(QStringLiteral("quillaby"), QStringLiteral("/home/u/My Apps"), false);
    EXPECT_TRUE(boxes_->shown.isEmpty());
}

TEST_F(StartUpTest, SetStartUpAndGetStartUpRegValueFollowGStartUp) {
    gStartUp = true;
    mStartUp::SetStartUp();
    EXPECT_TRUE(os::autostartEntryExists(os::executableName()));
    // Set to the opposite first, so the true found afterwards can only come from the entry.
    gStartUp = false;
    mStartUp::GetStartUpRegValue();
    EXPECT_TRUE(gStartUp);
    gStartUp = false;
    mStartUp::SetStartUp();
    mStartUp::GetStartUpRegValue();
    EXPECT_FALSE(gStartUp);
}

TEST_F(StartUpTest, AnEntryThatCannotBeWrittenIsShownAndTheChoiceKept) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A plain file takes the name of the autostart folder, so no entry can be opened beneath it.
    QFile blocker(config + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    gStartUp = true;
    mStartUp::SetStartUp();
    ASSERT_EQ(boxes_->shown.size(), 1);
    const QString prompt = boxes_->shown[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Error "))) << prompt.toStdString();
    EXPECT_TRUE(prompt.endsWith(QStringLiteral(" opening the autostart folder\r\n"))) << prompt.toStdString();
    // The error number depends on the system, so only its being other than 0 is checked.
    EXPECT_NE(prompt, QStringLiteral("Error 0 opening the autostart folder\r\n"));
    EXPECT_EQ(boxes_->shown[0].style, os::msgbox::vbOKOnly);
    EXPECT_EQ(boxes_->shown[0].title, QStringLiteral("Quillaby"));
    EXPECT_TRUE(gStartUp);
}

}  // namespace
