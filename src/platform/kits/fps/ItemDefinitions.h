#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/kits/fps/ItemDefinition.h"

namespace platform {

// The kit's item types by name (Engine::Get<ItemDefinitions>()): each is read once from
// data/Kit/Items/<name>.json and lives as long as the engine, so holding a pointer to one is
// safe. An item's `ammo` is loaded with it.
class ItemDefinitions : public EngineSystem {
public:
    static constexpr std::string_view kFolder = "Kit/Items";

    using EngineSystem::EngineSystem;

    // The item of that name ("AK47") or resource path ("Kit/Items/AK47"); nullptr when there is
    // no such file. A malformed file throws DataError naming the file and the key.
    const ItemDefinition* Find(std::string_view nameOrPath);
    // The same, but a missing item is a DataError too.
    const ItemDefinition& Get(std::string_view nameOrPath);
    // Every item of the folder, ordered by name.
    std::vector<const ItemDefinition*> All();
    // The item of the folder with that display name, or nullptr.
    const ItemDefinition* FindByDisplayName(std::string_view displayName);

    // The resource path an item name stands for.
    static std::string PathOf(std::string_view nameOrPath);

private:
    std::unique_ptr<ItemDefinition> Read(const std::string& path, const std::string& file, const std::string& text);

    std::map<std::string, std::unique_ptr<ItemDefinition>, std::less<>> items_; // by path
    std::set<std::string, std::less<>> loading_; // to report items that name each other as ammo
};

} // namespace platform
