// The SDL sound device: real mp3 and wav files reach SDL's disk audio driver as samples, and
// files that cannot be played fail cleanly.

#include "runtime/os/SdlSoundDevice.h"
#include "tests/support/TempDir.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// Plays real files through the SDL sound device with SDL's disk driver in place of a sound card,
// so that whatever is played can be read back from a file. The driver is chosen through
// process-wide environment variables, which the first test sets before it makes each device; they
// stay set afterwards. Every test makes its own device and temporary folder, and uses this one
// alias for each open, play, stop and close.
const QString kAlias = QStringLiteral("tune");

/// A one-second 440 Hz mono wav file.
QString writeWav(const QString& path) {
    const int rate = 22050;
    QByteArray samples;
    QDataStream pcm(&samples, QIODevice::WriteOnly);
    pcm.setByteOrder(QDataStream::LittleEndian);
    // The peak of 12000 stays well inside the qint16 range, and the phase completes 440 full
    // periods over the 22050 samples.
    for (int i = 0; i < rate; ++i) pcm << qint16(12000 * qSin(2 * M_PI * 440 * i / rate));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, plus 44100 sample bytes.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), int(samples.size()));
    return path;
}

/// Sends SDL's output to `file` (must be set before the device first opens audio).
void useDiskAudio(const QString& file) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
}

bool hasNonSilentSample(const QString& path) {
    QFile file(path);
    // A file that cannot be opened counts as silent, so polling may begin before the output
    // exists.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    for (char byte : data)
        if (byte != 0) return true;
    return false;
}

bool waitForSamples(const QString& path) {
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (hasNonSilentSample(path)) return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(SdlSoundDevice, RealFilesReachTheAudioOutput) {
    testsupport::TempDir dir;
    const QStringList files = {testsupport::sourceDir() + QStringLiteral("/resources/sounds/sound_01.mp3"),
                               writeWav(dir.file(QStringLiteral("tone.wav")))};
    for (const QString& sound : files) {
        // Each sound gets its own output file, otherwise samples left by the first would satisfy
        // the wait for the second.
        const QString output = dir.file(QStringLiteral("out-%1.raw").arg(files.indexOf(sound)));
        useDiskAudio(output);
        os::SdlSoundDevice device;
        ASSERT_TRUE(device.open(sound, kAlias)) << sound.toStdString();
        ASSERT_TRUE(device.play(kAlias)) << sound.toStdString();
        EXPECT_TRUE(waitForSamples(output)) << "no samples from " << sound.toStdString();
        // The wait returns at the first sample it finds, so the sound is expected to be still
        // running here.
        EXPECT_TRUE(device.isPlaying());
        device.stop(kAlias);
        EXPECT_FALSE(device.isPlaying());
        device.close(kAlias);
    }
}

TEST(SdlSoundDevice, FilesThatCannotBePlayedFailCleanly) {
    testsupport::TempDir dir;
    QFile text(dir.file(QStringLiteral("notes.mp3")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are words, not sound.\n");
    text.close();
    QFile empty(dir.file(QStringLiteral("empty.wav")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QStringList unplayable = {QString(), dir.file(QStringLiteral("missing.mp3")), text.fileName(),
                                    empty.fileName(), dir.path()};
    os::SdlSoundDevice device;
    // One device takes all the paths in turn, so a failed open must not leave the alias taken or
    // playable.
    for (const QString& path : unplayable) {
        EXPECT_FALSE(device.open(path, kAlias)) << path.toStdString();
        EXPECT_FALSE(device.play(kAlias)) << "nothing is open after " << path.toStdString();
        device.stop(kAlias);
        device.close(kAlias);
    }
}

TEST(SdlSoundDevice, OneStreamPerAliasAndStoppingIdleAliasesIsHarmless) {
    testsupport::TempDir dir;
    const QString wav = writeWav(dir.file(QStringLiteral("tone.wav")));
    os::SdlSoundDevice device;
    device.stop(kAlias);
    device.close(kAlias);
    ASSERT_TRUE(device.open(wav, kAlias));
    EXPECT_FALSE(device.open(wav, kAlias)) << "the alias is taken until it is closed";
    EXPECT_TRUE(device.play(kAlias));
    EXPECT_TRUE(device.play(kAlias)) << "playing again restarts";
    device.close(kAlias);
    EXPECT_FALSE(device.play(kAlias));
    // Closing frees the alias, so the same file can be opened under it again.
    EXPECT_TRUE(device.open(wav, kAlias));
}

}  // namespace
