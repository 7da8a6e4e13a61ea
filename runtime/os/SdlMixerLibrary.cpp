/*
 * Binds SDL2_mixer at run time: get() loads the library once, fills a table of function pointers
 * by name and hands out the table only when it is complete.
 */
#include "runtime/os/SdlMixerLibrary.h"

#include <QLibrary>

namespace os {

namespace {

template <class Function>
bool resolve(QLibrary& library, const char* name, Function& function) {
    // The cast checks nothing: the name passed must belong to the function whose type the field
    // has.
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

/// Loads the library and every function; the functions of SDL itself are found through the
/// mixer library, which depends on it.
bool load(SdlMixerLibrary& f) {
    static QLibrary library(QStringLiteral("SDL2_mixer-2.0"), 0);
    if (!library.load()) return false;
    // Stops at the first name not found, leaving the table partly filled; get() then returns
    // nullptr.
    return resolve(library, "SDL_InitSubSystem", f.initSubSystem) &&
           resolve(library, "SDL_QuitSubSystem", f.quitSubSystem) && resolve(library, "Mix_Init", f.init) &&
           resolve(library, "Mix_Quit", f.quit) && resolve(library, "Mix_OpenAudio", f.openAudio) &&
           resolve(library, "Mix_CloseAudio", f.closeAudio) && resolve(library, "Mix_LoadMUS", f.loadMusic) &&
           resolve(library, "Mix_FreeMusic", f.freeMusic) && resolve(library, "Mix_PlayMusic", f.playMusic) &&
           resolve(library, "Mix_HaltMusic", f.haltMusic) && resolve(library, "Mix_PlayingMusic", f.playingMusic);
}

}  // namespace

const SdlMixerLibrary* SdlMixerLibrary::get() {
    static SdlMixerLibrary functions;
    // The result of the first attempt stays for the whole run, a failure included.
    static const bool loaded = load(functions);
    return loaded ? &functions : nullptr;
}

}  // namespace os
