#include "platform/kits/fps/ItemDefinitions.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/object/DataJson.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"

namespace platform {
namespace {

std::vector<ModelBox> ReadBoxes(Fields& f, const nlohmann::json& boxes, Engine& engine) {
    std::vector<ModelBox> out;
    int index = 0;
    for (const auto& b : boxes) {
        const std::string where = f.where() + ": model box " + std::to_string(index++);
        if (!b.is_object()) throw DataError(where + ": expected an object");
        Fields box(
            b, engine, [](std::string_view) { return nullptr; }, where);
        ModelBox m;
        box.Get("position", m.position);
        box.GetAtLeast("size", m.size, 0);
        box.Get("rotation", m.rotation);
        box.Get("color", m.color);
        box.Finish();
        out.push_back(m);
    }
    return out;
}

} // namespace

std::string ItemDefinitions::PathOf(std::string_view nameOrPath) {
    std::string n = Resources::Normalize(nameOrPath);
    if (n.find('/') != std::string::npos) return n;
    return std::string(kFolder) + "/" + n;
}

const ItemDefinition* ItemDefinitions::Find(std::string_view nameOrPath) {
    const std::string path = PathOf(nameOrPath);
    if (auto it = items_.find(path); it != items_.end()) return it->second.get();
    Resources& res = engine().resources();
    const auto file = res.Locate(path, {".json"});
    if (!file) return nullptr;
    if (loading_.contains(path)) throw DataError(file->string() + ": the item names itself through its ammunition");
    loading_.insert(path);
    std::unique_ptr<ItemDefinition> item;
    try {
        item = Read(path, file->string(), Resources::ReadFile(*file));
    } catch (...) {
        loading_.erase(path);
        throw;
    }
    loading_.erase(path);
    const ItemDefinition* raw = item.get();
    items_.emplace(path, std::move(item));
    return raw;
}

const ItemDefinition& ItemDefinitions::Get(std::string_view nameOrPath) {
    if (const ItemDefinition* item = Find(nameOrPath)) return *item;
    throw DataError("no kit item \"" + std::string(nameOrPath) + "\" (looked for " + PathOf(nameOrPath) + ".json)");
}

std::vector<const ItemDefinition*> ItemDefinitions::All() {
    std::vector<const ItemDefinition*> out;
    for (const std::string& path : engine().resources().List(kFolder, {".json"})) {
        if (const ItemDefinition* item = Find(path)) out.push_back(item);
    }
    return out;
}

const ItemDefinition* ItemDefinitions::FindByDisplayName(std::string_view displayName) {
    for (const ItemDefinition* item : All()) {
        if (item->displayName == displayName) return item;
    }
    return nullptr;
}

std::unique_ptr<ItemDefinition> ItemDefinitions::Read(const std::string& path, const std::string& file,
                                                      const std::string& text) {
    const nlohmann::json data = ParseDataJson(text, file);
    if (!data.is_object()) throw DataError(file + ": an item must be one JSON object");

    auto item = std::make_unique<ItemDefinition>();
    ItemDefinition& d = *item;
    d.path = path;
    d.name = path.substr(path.rfind('/') + 1);
    Fields f(
        data, engine(), [](std::string_view) { return nullptr; }, file);

    if (!f.Get("displayName", d.displayName) || d.displayName.empty()) f.Fail("displayName", "a name is needed");
    if (!f.Has("kind")) f.Fail("kind", "\"Weapon\", \"Ammo\" or \"Grenade\" is needed");
    f.GetEnum("kind", d.kind, {{"Weapon", ItemKind::Weapon}, {"Ammo", ItemKind::Ammo}, {"Grenade", ItemKind::Grenade}});
    f.GetResource<Sprite>("icon", d.icon);

    f.GetAtLeast("roundsPerMinute", d.roundsPerMinute, 0);
    if (d.isWeapon()) f.RequireAbove("roundsPerMinute", d.roundsPerMinute, 0);
    f.Get("automatic", d.automatic);
    f.GetAtLeast("magazineSize", d.magazineSize, d.isGrenade() ? 1 : 0); // a grenade holds at least 1
    f.GetAtLeast("reserveMax", d.reserveMax, 0);
    f.GetAtLeast("startingReserve", d.startingReserve, 0);
    f.GetAtLeast("hipSpread", d.hipSpread, 0);
    d.zoomedSpread = d.hipSpread;
    f.GetAtLeast("zoomedSpread", d.zoomedSpread, 0);
    f.GetAtLeast("recoil", d.recoil, 0);
    f.GetAtLeast("damageFactor", d.damageFactor, 0);
    f.Get("projectile", d.projectile);
    f.GetAtLeast("pelletsPerShot", d.pelletsPerShot, 1);
    f.Get("shell", d.shell);
    if (const nlohmann::json* zoom = f.Raw("zoomFieldOfView"); zoom && !zoom->is_null()) {
        if (!zoom->is_number()) f.Fail("zoomFieldOfView", "expected a number of degrees or null");
        d.zoomFieldOfView = zoom->get<float>();
        f.RequireAbove("zoomFieldOfView", d.zoomFieldOfView, 0);
        f.RequireBelow("zoomFieldOfView", d.zoomFieldOfView, 180);
    }
    f.GetAtLeast("reloadTime", d.reloadTime, 0);
    f.GetAtLeast("drawTime", d.drawTime, 0);
    f.GetAtLeast("noiseRange", d.noiseRange, 0);
    f.Get("melee", d.melee);
    f.GetAtLeast("meleeRange", d.meleeRange, 0);
    f.GetAtLeast("throwForce", d.throwForce, 0);
    f.GetAtLeast("fuseTime", d.fuseTime, 0);
    f.GetAtLeast("explosionRadius", d.explosionRadius, 0);
    f.GetAtLeast("explosionDamage", d.explosionDamage, 0);
    f.GetAtLeast("explosionForce", d.explosionForce, 0);
    if (const nlohmann::json* model = f.Raw("model"); model && !model->is_null()) {
        if (model->is_string()) {
            f.Get("model", d.modelTemplate);
        } else if (model->is_array()) {
            d.model = ReadBoxes(f, *model, engine());
        } else {
            f.Fail("model", "expected a template path or an array of boxes");
        }
    }
    std::string ammo;
    f.Get("ammo", ammo);
    f.Finish();

    if (d.kind == ItemKind::Grenade && !d.projectile) f.Fail("projectile", "a grenade needs the template it throws");

    if (!ammo.empty()) {
        const ItemDefinition* a = nullptr;
        try {
            a = Find(ammo);
        } catch (const DataError& e) {
            f.Fail("ammo", e.what());
        }
        if (!a) f.Fail("ammo", "no kit item \"" + ammo + "\"");
        if (a->kind != ItemKind::Ammo) f.Fail("ammo", "\"" + ammo + "\" is not an item of kind Ammo");
        d.ammo = a;
    }
    if (d.kind == ItemKind::Ammo && !ammo.empty()) f.Fail("ammo", "ammunition uses no ammunition");
    if ((d.isGun() || d.isGrenade()) && !d.ammo) f.Fail("ammo", "a gun or a grenade needs the ammunition it uses");
    return item;
}

} // namespace platform
