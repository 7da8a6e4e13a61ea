#pragma once
// Playing one sound file at a time under an alias (the program always uses "tune"): a new
// sound ends the one that is playing.

#include <QString>

namespace mSound {

/// Stops and closes the sound under `alias`; harmless when nothing plays.
void StopSoundFile(QString alias);
/// Ends the sound under `alias`, opens `path` under it and plays it from its start. False when
/// the file cannot be opened (missing, empty path, not audio) or not played.
bool PlaySoundFile(QString path, QString alias);

}  // namespace mSound
