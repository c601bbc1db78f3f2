#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace game {

// The kind of a listener or of a trigger: the exact list of its parameter types, in order
// (cv and reference qualifiers do not count). There is one EventKind object per list, so two
// kinds are compared with one pointer comparison on the usual path.
class EventKind {
public:
    static constexpr std::size_t MaxParameters = 3;

    template <class... Params>
    static const EventKind& Of();

    std::size_t Arity() const { return arity_; }
    // The readable name of parameter `index` ("int", "float", "bool", "string", else the
    // demangled type name).
    std::string ParameterName(std::size_t index) const;
    // The readable list, as "(bool, string)"; "()" when there is no parameter.
    std::string Describe() const;

    bool operator==(const EventKind& other) const { return this == &other || *signature_ == *other.signature_; }

    // The readable name of any type, as used in the bus's error texts.
    static std::string TypeName(const std::type_info& type);

private:
    template <class... Params>
    struct Signature {};

    using ParameterTypes = std::array<const std::type_info*, MaxParameters>;

    EventKind(const std::type_info& signature, std::size_t arity, ParameterTypes parameters)
        : signature_(&signature), arity_(arity), parameters_(parameters) {}

    const std::type_info* signature_; // typeid of Signature<Params...>: the whole list at once
    std::size_t arity_;
    ParameterTypes parameters_; // the first `arity_` are set
};

template <class... Params>
const EventKind& EventKind::Of() {
    static_assert(sizeof...(Params) <= MaxParameters, "an event carries at most three arguments");
    static_assert((std::is_same_v<Params, std::remove_cvref_t<Params>> && ...),
                  "an event kind lists plain types, without const or references");
    static const EventKind kind(typeid(Signature<Params...>), sizeof...(Params), ParameterTypes{&typeid(Params)...});
    return kind;
}

} // namespace game
