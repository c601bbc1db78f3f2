#pragma once

#include <cstdint>
#include <string>

#include "platform/store/PreferenceStore.h"

namespace platform {

// A stored int or float that is read from the installed store again only when the store has
// changed since the last read (its revision moved), so it can be asked every frame without a
// query; a change written to the store still shows at the next ask. With no store installed it
// is the fallback.
template <class T>
class KeptPref {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

public:
    KeptPref(std::string key, T fallback) : key_(std::move(key)), fallback_(fallback), value_(fallback) {}

    T Get() {
        const PreferenceStore* store = PlayerPrefs::Installed();
        if (!store) return fallback_;
        const std::uint64_t revision = store->revision(); // revisions are never shared by two stores
        if (revision != readAt_) {
            readAt_ = revision; // before the read: a write meanwhile makes the next ask read again
            if constexpr (std::is_same_v<T, int>) {
                value_ = store->GetInt(key_, fallback_);
            } else {
                value_ = store->GetFloat(key_, fallback_);
            }
        }
        return value_;
    }

private:
    std::string key_;
    T fallback_;
    T value_;
    std::uint64_t readAt_ = 0;
};

} // namespace platform
