#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class Component;

// Component types by name, so that scene and template data can attach and configure them.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string name) {
        Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, std::type_index type, Factory factory);

    // A new component of the named type; nullptr when no type has that name.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Contains(std::string_view name) const;
    // The registered name of a component's type, or "" when it was never registered.
    const std::string& NameOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::type_index, std::string> names_;
};

} // namespace platform
