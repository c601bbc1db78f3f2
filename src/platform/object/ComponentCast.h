#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Component;

// Casts of components to the classes and interfaces they may be, answered from a table per target
// type instead of a dynamic_cast every time (lookups by type walk every component of an object and
// are the engine's most frequent question). Each concrete component class gets a small number the
// first time it is asked about; the answer for that class and a target type is worked out once by
// dynamic_cast and kept: the offset from the component to the target (or "not one"), the same for
// every object of the class. Tables are per thread.
class ComponentCast {
public:
    // The component as a T, or nullptr when it is not one (like dynamic_cast<T*>). C is Component
    // (a parameter only so that this header needs no complete Component).
    template <class T, class C>
    static T* To(C* c) {
        static_assert(std::is_same_v<std::remove_const_t<C>, Component>, "casts start from a Component");
        if (!c) return nullptr;
        thread_local std::vector<std::ptrdiff_t> offsets; // by class number; kUnknown until asked
        const std::size_t slot = SlotOf(*c);
        if (slot >= offsets.size()) offsets.resize(slot + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[slot];
        Component* from = const_cast<Component*>(c);
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(from);
            offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(from) : kNotOne;
        }
        if (offset == kNotOne) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(from) + offset);
    }

    // The same, and nullptr as well for a component being destroyed (as lookups answer).
    template <class T, class C>
    static T* ToLive(C* c) {
        return c && !c->destroying_ ? To<T>(c) : nullptr;
    }

    // The number of the component's concrete class.
    template <class C>
    static std::size_t SlotOf(const C& c) {
        if (c.typeSlot_ == kNoSlot) c.typeSlot_ = SlotOfType(typeid(c));
        return c.typeSlot_;
    }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

private:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MAX;
    static std::size_t SlotOfType(const std::type_info& type);
};

} // namespace platform
