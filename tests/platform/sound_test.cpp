// Sound playback under one alias: the order of device commands and the failures.

#include "platform/mSound.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"

#include <gtest/gtest.h>

namespace {

// The fake device writes down each command as text in calls, so a test can compare the exact order
// as well as the commands.
class SoundTest : public testing::Test {
protected:
    std::shared_ptr<testsupport::FakeSoundDevice> device_ = std::make_shared<testsupport::FakeSoundDevice>();
    os::ScopedService<os::SoundDevice, &os::Services::setSound> installed_{device_};
};

TEST_F(SoundTest, PlayingStopsAndClosesTheAliasFirstThenStartsFromTheBeginning) {
    EXPECT_TRUE(mSound::PlaySoundFile(QStringLiteral("/s/one.mp3"), QStringLiteral("tune")));
    EXPECT_TRUE(mSound::PlaySoundFile(QStringLiteral("/s/two.wav"), QStringLiteral("tune")));
    // Stop and close are sent even before the first play, when nothing has been opened under the
    // alias. The second file reuses the alias and gets the same four commands.
    EXPECT_EQ(device_->calls, (QStringList{
                                  QStringLiteral("stop tune"), QStringLiteral("close tune"),
                                  QStringLiteral("open /s/one.mp3 tune"), QStringLiteral("play tune"),
                                  QStringLiteral("stop tune"), QStringLiteral("close tune"),
                                  QStringLiteral("open /s/two.wav tune"), QStringLiteral("play tune"),
                              }));
}

TEST_F(SoundTest, FailuresGiveFalseWithoutPlaying) {
    EXPECT_FALSE(mSound::PlaySoundFile(QString(), QStringLiteral("tune")));
    EXPECT_FALSE(device_->calls.contains(QStringLiteral("play tune")));
    // Opening is made to succeed so that the false result below can only come from the failing
    // play command.
    device_->openSucceeds = true;
    device_->playSucceeds = false;
    EXPECT_FALSE(mSound::PlaySoundFile(QStringLiteral("/s/one.mp3"), QStringLiteral("tune")));
    // Emptied so that the comparison sees only what StopSoundFile sends: stop first, then close.
    device_->calls.clear();
    mSound::StopSoundFile(QStringLiteral("tune"));
    EXPECT_EQ(device_->calls, (QStringList{QStringLiteral("stop tune"), QStringLiteral("close tune")}));
}

}  // namespace
