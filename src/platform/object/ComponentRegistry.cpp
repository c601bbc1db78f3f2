#include "platform/object/ComponentRegistry.h"

#include "platform/object/Component.h"

namespace platform {

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    names_.insert_or_assign(type, name);
    factories_.insert_or_assign(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }

const std::string& ComponentRegistry::NameOf(const Component& component) const {
    static const std::string none;
    auto it = names_.find(typeid(component));
    return it == names_.end() ? none : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

} // namespace platform
