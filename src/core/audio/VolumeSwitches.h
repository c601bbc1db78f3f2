#pragma once

#include "platform/store/PreferenceStore.h"

namespace game {

// The player's music and sound switches in the preference store: on only when the stored value
// is 1; on when absent.
struct VolumeSwitches {
    static bool IsMusicOn() { return platform::PlayerPrefs::GetInt("IsMusicOn", 1) == 1; }
    static bool IsSoundOn() { return platform::PlayerPrefs::GetInt("IsSoundOn", 1) == 1; }
};

} // namespace game
