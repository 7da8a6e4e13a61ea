#include "platform/ChooserMasks.h"

#include "texts/InterfaceTexts.h"

#include <QStringList>

namespace platform {
namespace {

struct SoundFormat {
    const QString* name;
    const char* patterns;  // separated by ";"
};

/// What SDL2_mixer decodes as music on Debian 12 (its WAVE, MP3, OGG, FLAC, OPUS and MODPLUG
/// decoders; MIDI is left out, it needs a sound font that is not installed with it). The
/// library tells formats by their content, so ".oga" plays like ".ogg".
const SoundFormat kSoundFormats[] = {
    {&lggWave, "*.wav"},           {&lggMPEGAudio, "*.mp3"},  {&lggOggVorbis, "*.ogg;*.oga"},
    {&lggFlacAudio, "*.flac"},     {&lggOpusAudio, "*.opus"}, {&lggAiffAudio, "*.aif;*.aiff"},
    {&lggTrackerModules, "*.mod;*.xm;*.s3m;*.it"},
};

}  // namespace

QString anyFileMask() { return lggAllFiles + QStringLiteral(" (*)|*"); }

QString soundFileMask() {
    QStringList all;
    QString each;
    for (const SoundFormat& format : kSoundFormats) {
        const QString patterns = QString::fromLatin1(format.patterns);
        all.append(patterns);
        each += QStringLiteral("|%1 (%2)|%3").arg(*format.name, QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')), patterns);
    }
    return lggSupportedFiles + QLatin1Char('|') + all.join(QLatin1Char(';')) + each;
}

}  // namespace platform
