#pragma once

namespace game {

// The player's music and sound switches in the preference store: on only when the stored value
// is 1; on when absent. Kept from the last read while the installed store has not changed since
// (a pooled tracer reads them each time it comes back), so a stored change counts at once.
struct VolumeSwitches {
    static bool IsMusicOn();
    static bool IsSoundOn();
};

} // namespace game
