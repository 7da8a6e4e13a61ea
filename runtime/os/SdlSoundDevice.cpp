/*
 * Plays sound files through SDL2_mixer, one loaded stream per alias. The first open() of a
 * readable file starts the audio output; play(), stop() and close() then work on streams found by
 * alias. audioOpen_ records that the output has to be shut down again.
 */
#include "runtime/os/SdlSoundDevice.h"

#include "runtime/os/SdlMixerLibrary.h"

#include <QFileInfo>

namespace os {

// get() is not null here: a stream exists only after the library was loaded.
void SdlSoundDevice::MusicDeleter::operator()(_Mix_Music* music) const { SdlMixerLibrary::get()->freeMusic(music); }

SdlSoundDevice::~SdlSoundDevice() {
    // The streams must go before closeAudio(); left to the member's own destruction, they would be
    // freed after it.
    streams_.clear();
    if (audioOpen_) {
        const SdlMixerLibrary& sdl = *SdlMixerLibrary::get();
        sdl.closeAudio();
        sdl.quit();
        sdl.quitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlSoundDevice::ensureAudioOpen() {
    if (audioOpen_) return true;
    const SdlMixerLibrary* sdl = SdlMixerLibrary::get();
    if (sdl == nullptr) return false;
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdl->init(MIX_INIT_MP3);  // wav needs no decoder library; a missing mp3 one fails at load
    // On failure the two steps before are undone, so a later open() starts from the beginning.
    if (sdl->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        sdl->quit();
        sdl->quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen_ = true;
    return true;
}

bool SdlSoundDevice::open(const QString& path, const QString& alias) {
    // An alias in use is refused: it must be closed before it can name another file.
    if (streams_.count(alias) != 0) return false;
    const QFileInfo file(path);
    // Checked first, so that a missing file does not start the audio output.
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) return false;
    if (!ensureAudioOpen()) return false;
    Music music(SdlMixerLibrary::get()->loadMusic(QFile::encodeName(path).constData()));
    if (!music) return false;
    streams_.emplace(alias, std::move(music));
    return true;
}

bool SdlSoundDevice::play(const QString& alias) {
    const auto stream = streams_.find(alias);
    if (stream == streams_.end()) return false;
    // The 1 plays the stream through once.
    return SdlMixerLibrary::get()->playMusic(stream->second.get(), 1) == 0;
}

void SdlSoundDevice::stop(const QString& alias) {
    if (streams_.count(alias) != 0 && audioOpen_) SdlMixerLibrary::get()->haltMusic();
}

void SdlSoundDevice::close(const QString& alias) {
    stop(alias);
    streams_.erase(alias);
}

bool SdlSoundDevice::isPlaying() const { return audioOpen_ && SdlMixerLibrary::get()->playingMusic() != 0; }

}  // namespace os
