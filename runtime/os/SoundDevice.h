#pragma once
// A sound device that plays one file at a time under a name (the alias): open, play from the
// start, stop, close. Playing goes on by itself after play() returns.

#include <QString>

namespace os {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    /// Opens `path` under `alias`. False for a missing, unreadable or non-audio file, or when
    /// the alias is already open.
    virtual bool open(const QString& path, const QString& alias) = 0;
    /// Starts the sound opened under `alias` from its beginning. False when none is open or the
    /// audio output cannot be started.
    virtual bool play(const QString& alias) = 0;
    /// Stops and closes; harmless when nothing is open under the alias.
    virtual void stop(const QString& alias) = 0;
    virtual void close(const QString& alias) = 0;
};

}  // namespace os
