/*
 * Plays a sound file under an alias through the shared sound device.
 */
#include "platform/mSound.h"

#include "runtime/os/Services.h"
#include "runtime/os/SoundDevice.h"

namespace mSound {

void StopSoundFile(QString alias) {
    os::SoundDevice& device = os::services().sound();
    device.stop(alias);
    device.close(alias);
}

bool PlaySoundFile(QString path, QString alias) {
    // Done before the open, so a failed open still leaves the earlier sound ended.
    StopSoundFile(alias);
    os::SoundDevice& device = os::services().sound();
    if (!device.open(path, alias)) return false;
    return device.play(alias);
}

}  // namespace mSound
