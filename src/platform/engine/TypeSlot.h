#pragma once

#include <atomic>
#include <cstddef>

namespace platform {

// Small numbers for types, handed out on first use, so that tables by type are vectors indexed by
// the number instead of maps hashed by std::type_index (lookups by type run many times a frame).
// Each `Family` numbers its own types from 0.
template <class Family>
class TypeSlot {
public:
    template <class T>
    static std::size_t Of() {
        static const std::size_t slot = next_.fetch_add(1, std::memory_order_relaxed);
        return slot;
    }

private:
    static inline std::atomic<std::size_t> next_{0};
};

} // namespace platform
