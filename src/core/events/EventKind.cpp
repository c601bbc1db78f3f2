#include "core/events/EventKind.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string EventKind::TypeName(const std::type_info& type) {
    if (type == typeid(int)) return "int";
    if (type == typeid(float)) return "float";
    if (type == typeid(bool)) return "bool";
    if (type == typeid(std::string)) return "string";

    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string EventKind::ParameterName(std::size_t index) const {
    return index < arity_ ? TypeName(*parameters_[index]) : std::string();
}

std::string EventKind::Describe() const {
    std::string text = "(";
    for (std::size_t i = 0; i < arity_; ++i) {
        if (i > 0) text += ", ";
        text += ParameterName(i);
    }
    return text + ")";
}

} // namespace game
