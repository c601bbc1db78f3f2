#include "platform/object/ComponentCast.h"

#include <unordered_map>

namespace platform {

std::size_t ComponentCast::SlotOfType(const std::type_info& type) {
    // By the type's address: a class seen under two addresses merely gets two numbers.
    thread_local std::unordered_map<const std::type_info*, std::size_t> slots;
    // Looked up before adding: an emplace would build (allocate) a node even for a known type.
    if (const auto it = slots.find(&type); it != slots.end()) return it->second;
    return slots.emplace(&type, slots.size()).first->second;
}

} // namespace platform
