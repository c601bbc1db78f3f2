#include "platform/kits/fps/ItemDefinitions.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"

namespace platform {
namespace {

void RequireFinite(Fields& f, std::string_view key, float value, float least) {
    if (!std::isfinite(value) || value < least) {
        f.Fail(key, least == 0 ? "must be a number of 0 or more" : "must be a number above " + std::to_string(least));
    }
}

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
        box.Get("size", m.size);
        box.Get("rotation", m.rotation);
        box.Get("color", m.color);
        box.Finish();
        if (m.size.x < 0 || m.size.y < 0 || m.size.z < 0) box.Fail("size", "must not be negative");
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
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file + ": not valid JSON: " + e.what());
    }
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

    f.Get("roundsPerMinute", d.roundsPerMinute);
    f.Get("automatic", d.automatic);
    f.Get("magazineSize", d.magazineSize);
    f.Get("reserveMax", d.reserveMax);
    f.Get("startingReserve", d.startingReserve);
    f.Get("hipSpread", d.hipSpread);
    d.zoomedSpread = d.hipSpread;
    f.Get("zoomedSpread", d.zoomedSpread);
    f.Get("recoil", d.recoil);
    f.Get("damageFactor", d.damageFactor);
    f.Get("projectile", d.projectile);
    f.Get("pelletsPerShot", d.pelletsPerShot);
    f.Get("shell", d.shell);
    if (const nlohmann::json* zoom = f.Raw("zoomFieldOfView"); zoom && !zoom->is_null()) {
        if (!zoom->is_number()) f.Fail("zoomFieldOfView", "expected a number of degrees or null");
        d.zoomFieldOfView = zoom->get<float>();
        if (!(d.zoomFieldOfView > 0 && d.zoomFieldOfView < 180))
            f.Fail("zoomFieldOfView", "must be above 0 and below 180");
    }
    f.Get("reloadTime", d.reloadTime);
    f.Get("drawTime", d.drawTime);
    f.Get("noiseRange", d.noiseRange);
    f.Get("melee", d.melee);
    f.Get("meleeRange", d.meleeRange);
    f.Get("throwForce", d.throwForce);
    f.Get("fuseTime", d.fuseTime);
    f.Get("explosionRadius", d.explosionRadius);
    f.Get("explosionDamage", d.explosionDamage);
    f.Get("explosionForce", d.explosionForce);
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

    RequireFinite(f, "roundsPerMinute", d.roundsPerMinute, 0);
    if (d.isWeapon() && !(d.roundsPerMinute > 0)) f.Fail("roundsPerMinute", "must be above 0");
    if (d.magazineSize < 0) f.Fail("magazineSize", "must be 0 or more");
    if (d.reserveMax < 0) f.Fail("reserveMax", "must be 0 or more");
    if (d.startingReserve < 0) f.Fail("startingReserve", "must be 0 or more");
    RequireFinite(f, "hipSpread", d.hipSpread, 0);
    RequireFinite(f, "zoomedSpread", d.zoomedSpread, 0);
    RequireFinite(f, "recoil", d.recoil, 0);
    RequireFinite(f, "damageFactor", d.damageFactor, 0);
    if (d.pelletsPerShot < 1) f.Fail("pelletsPerShot", "must be 1 or more");
    RequireFinite(f, "reloadTime", d.reloadTime, 0);
    RequireFinite(f, "drawTime", d.drawTime, 0);
    RequireFinite(f, "noiseRange", d.noiseRange, 0);
    RequireFinite(f, "meleeRange", d.meleeRange, 0);
    RequireFinite(f, "throwForce", d.throwForce, 0);
    RequireFinite(f, "fuseTime", d.fuseTime, 0);
    RequireFinite(f, "explosionRadius", d.explosionRadius, 0);
    RequireFinite(f, "explosionDamage", d.explosionDamage, 0);
    RequireFinite(f, "explosionForce", d.explosionForce, 0);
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
    if (d.isGrenade() && d.magazineSize < 1) f.Fail("magazineSize", "a grenade holds at least 1");
    return item;
}

} // namespace platform
