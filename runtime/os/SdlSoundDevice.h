#pragma once
// The sound device on SDL2_mixer: each alias holds one music stream; SDL's audio output is
// opened with the first open() and closed with the device. SDL_AUDIODRIVER chooses the output
// ("dummy" or "disk" need no sound card).

#include "runtime/os/SoundDevice.h"

#include <map>
#include <memory>

struct _Mix_Music;

namespace os {

class SdlSoundDevice : public SoundDevice {
public:
    SdlSoundDevice() = default;
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    bool open(const QString& path, const QString& alias) override;
    bool play(const QString& alias) override;
    void stop(const QString& alias) override;
    void close(const QString& alias) override;

    /// True while SDL is playing a stream (for tests and diagnostics).
    bool isPlaying() const;

private:
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using Music = std::unique_ptr<_Mix_Music, MusicDeleter>;

    bool ensureAudioOpen();

    bool audioOpen_ = false;
    std::map<QString, Music> streams_;  // declared after audioOpen_: freed before audio closes
};

}  // namespace os
