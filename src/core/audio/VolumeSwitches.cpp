#include "core/audio/VolumeSwitches.h"

#include "platform/store/KeptPref.h"

namespace game {

namespace {

// Asked for every sound that starts: kept, and read again only when the store changes.
platform::KeptPref<int>& MusicSwitch() {
    static platform::KeptPref<int> kept("IsMusicOn", 1);
    return kept;
}

platform::KeptPref<int>& SoundSwitch() {
    static platform::KeptPref<int> kept("IsSoundOn", 1);
    return kept;
}

} // namespace

bool VolumeSwitches::IsMusicOn() { return MusicSwitch().Get() == 1; }
bool VolumeSwitches::IsSoundOn() { return SoundSwitch().Get() == 1; }

} // namespace game
