#include "core/audio/VolumeSwitches.h"

#include "platform/store/PreferenceStore.h"

#include <cstdint>

namespace game {

namespace {

struct Switches {
    bool music = true;
    bool sound = true;
};

const Switches& Current() {
    static const platform::PreferenceStore* readFrom = nullptr;
    static std::uint64_t readAt = 0;
    static Switches kept;
    const platform::PreferenceStore* store = platform::PlayerPrefs::Installed();
    if (!store) {
        readFrom = nullptr;
        kept = {};
        return kept;
    }
    if (store != readFrom || store->revision() != readAt) {
        readAt = store->revision(); // before the reads: a write meanwhile reads them again next time
        kept.music = store->GetInt("IsMusicOn", 1) == 1;
        kept.sound = store->GetInt("IsSoundOn", 1) == 1;
        readFrom = store;
    }
    return kept;
}

} // namespace

bool VolumeSwitches::IsMusicOn() { return Current().music; }
bool VolumeSwitches::IsSoundOn() { return Current().sound; }

} // namespace game
