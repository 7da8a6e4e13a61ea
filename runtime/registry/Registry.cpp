#include "runtime/registry/Registry.h"

#include <vector>

namespace registry {

namespace {

struct Slots {
    std::mutex mutex;
    std::vector<std::function<void()>> clearers;
};

Slots& slots() {
    static Slots instance;
    return instance;
}

}  // namespace

void detail::rememberSlot(std::function<void()> clear) {
    Slots& s = slots();
    std::lock_guard lock(s.mutex);
    s.clearers.push_back(std::move(clear));
}

void resetAll() {
    std::vector<std::function<void()>> clearers;
    {
        Slots& s = slots();
        std::lock_guard lock(s.mutex);
        clearers = s.clearers;
    }
    // Outside the lock: a service's destructor may reach the registry again.
    for (const auto& clear : clearers) clear();
}

}  // namespace registry
