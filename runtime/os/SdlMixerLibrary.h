#pragma once
// The sound library (SDL2_mixer and SDL2), loaded when the first sound is opened instead of at
// the program's start: it brings some forty codec and audio libraries with it, which a program
// that plays no sound need not keep in memory.

#include <SDL.h>
#include <SDL_mixer.h>

namespace os {

struct SdlMixerLibrary {
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;

    /// The library's functions, loaded on the first call; nullptr when it cannot be loaded
    /// (then no sound plays, as when the device cannot be opened).
    static const SdlMixerLibrary* get();
};

}  // namespace os
