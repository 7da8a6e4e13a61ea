#include "runtime/os/SdlSoundDevice.h"

#include <QFileInfo>
#include <SDL.h>
#include <SDL_mixer.h>

namespace os {

void SdlSoundDevice::MusicDeleter::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

SdlSoundDevice::~SdlSoundDevice() {
    streams_.clear();
    if (audioOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlSoundDevice::ensureAudioOpen() {
    if (audioOpen_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);  // wav needs no decoder library; a missing mp3 one fails at load
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen_ = true;
    return true;
}

bool SdlSoundDevice::open(const QString& path, const QString& alias) {
    if (streams_.count(alias) != 0) return false;
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) return false;
    if (!ensureAudioOpen()) return false;
    Music music(Mix_LoadMUS(QFile::encodeName(path).constData()));
    if (!music) return false;
    streams_.emplace(alias, std::move(music));
    return true;
}

bool SdlSoundDevice::play(const QString& alias) {
    const auto stream = streams_.find(alias);
    if (stream == streams_.end()) return false;
    return Mix_PlayMusic(stream->second.get(), 1) == 0;
}

void SdlSoundDevice::stop(const QString& alias) {
    if (streams_.count(alias) != 0 && audioOpen_) Mix_HaltMusic();
}

void SdlSoundDevice::close(const QString& alias) {
    stop(alias);
    streams_.erase(alias);
}

bool SdlSoundDevice::isPlaying() const { return audioOpen_ && Mix_PlayingMusic() != 0; }

}  // namespace os
