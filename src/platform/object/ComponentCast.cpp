#include "platform/object/ComponentCast.h"

#include <unordered_map>

namespace platform {

std::size_t ComponentCast::SlotOfType(const std::type_info& type) {
    // By the type's address: a class seen under two addresses merely gets two numbers.
    thread_local std::unordered_map<const std::type_info*, std::size_t> slots;
    const auto [it, added] = slots.emplace(&type, slots.size());
    return it->second;
}

} // namespace platform
