#include "core/inventory/WeaponItem.h"

#include <array>
#include <limits>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/object/DataError.h"
#include "platform/object/DataJson.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Sprite.h"

namespace game {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, WeaponType>, 6> kWeaponTypeNames = {{
    {"Knife", WeaponType::Knife},
    {"Pistola", WeaponType::Pistola},
    {"Rifle", WeaponType::Rifle},
    {"MachineGun", WeaponType::MachineGun},
    {"Sniper", WeaponType::Sniper},
    {"Grenade", WeaponType::Grenade},
}};

std::string KindOf(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    case json::value_t::number_float:
        return "a number with a fraction";
    default:
        return "a number";
    }
}

// Reads the members of one record; every member must be read exactly once, and anything left
// over is reported as unknown.
class RecordReader {
public:
    RecordReader(const json& data, std::string where) : data_(data), where_(std::move(where)) {}

    void Int(const char* key, std::int32_t& out) {
        const json& v = Member(key);
        if (!v.is_number_integer()) Fail(key, "expected a whole number, found " + KindOf(v));
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                   : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                      v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
            Fail(key, "the number " + v.dump() + " does not fit in 32 bits");
        }
        out = static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    void Bool(const char* key, bool& out) {
        const json& v = Member(key);
        if (!v.is_boolean()) Fail(key, "expected true or false, found " + KindOf(v));
        out = v.get<bool>();
    }
    // A text member; `allowNone` accepts null and "" as "none" (stored as "").
    void Text(const char* key, std::string& out, bool allowNone) {
        const json& v = Member(key);
        if (v.is_null() && allowNone) {
            out.clear();
            return;
        }
        if (!v.is_string())
            Fail(key, std::string(allowNone ? "expected a name or null" : "expected a name") + ", found " + KindOf(v));
        out = v.get<std::string>();
        if (out.empty() && !allowNone) Fail(key, "must not be empty");
    }
    void Type(const char* key, WeaponType& out) {
        const json& v = Member(key);
        if (!v.is_string()) Fail(key, "expected a weapon category name, found " + KindOf(v));
        const std::string name = v.get<std::string>();
        for (const auto& [n, t] : kWeaponTypeNames) {
            if (n == name) {
                out = t;
                return;
            }
        }
        Fail(key, "unknown weapon category \"" + name + "\" (Knife, Pistola, Rifle, MachineGun, Sniper or Grenade)");
    }
    void Finish() const {
        for (const auto& [key, value] : data_.items()) {
            if (!read_.contains(key)) Fail(key, "unknown member");
        }
    }

private:
    const json& Member(const char* key) {
        read_.insert(key);
        const auto it = data_.find(key);
        if (it == data_.end()) Fail(key, "missing");
        return *it;
    }
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const {
        throw platform::DataError(where_ + ": member \"" + std::string(key) + "\": " + problem);
    }

    const json& data_;
    std::string where_;
    std::set<std::string, std::less<>> read_;
};

} // namespace

std::shared_ptr<WeaponItem> WeaponItem::LoadFrom(const std::filesystem::path& file, std::string_view path) {
    const json data = platform::ParseDataJson(platform::Resources::ReadFile(file), file.string() + ": weapon record");
    return FromJson(data, std::string(path), file.string());
}

std::shared_ptr<WeaponItem> WeaponItem::FromJson(const json& data, std::string path, std::string file) {
    auto item = std::make_shared<WeaponItem>();
    item->path_ = std::move(path);
    item->file_ = file.empty() ? item->path_ : std::move(file);
    const auto slash = item->path_.rfind('/');
    item->name_ = slash == std::string::npos ? item->path_ : item->path_.substr(slash + 1);

    const std::string where = item->file_ + ": weapon record \"" + item->name_ + "\"";
    if (!data.is_object()) throw platform::DataError(where + ": must be one JSON object");

    RecordReader r(data, where);
    r.Int("weaponIndex", item->weaponIndex);
    r.Int("weaponInShopIndex", item->weaponInShopIndex);
    r.Bool("owned", item->owned);
    r.Bool("isCanTryWeapon", item->isCanTryWeapon);
    r.Bool("isCanSignInReward", item->isCanSignInReward);
    r.Int("signInRewardWakes", item->signInRewardWakes);
    r.Int("price", item->price);
    r.Bool("isGun", item->isGun);
    r.Bool("isGrenade", item->isGrenade);
    r.Int("grenadeBeSoldNum_Money", item->grenadeBeSoldNum_Money);
    r.Int("bulletNum", item->bulletNum);
    r.Text("whiteGunSprite", item->whiteGunSprite, true);
    r.Type("weaponType", item->weaponType);
    r.Text("type", item->type, false);
    r.Text("_bulletType", item->_bulletType, true);
    r.Finish();
    return item;
}

std::shared_ptr<const platform::Sprite> WeaponItem::WhiteGunSprite(platform::Resources& resources) const {
    if (whiteGunSprite.empty()) return nullptr;
    return resources.Load<platform::Sprite>(whiteGunSprite);
}

std::vector<std::string> WeaponItem::CheckKitItems(const std::function<bool(std::string_view)>& isKitItem) const {
    std::vector<std::string> problems;
    const auto check = [&](const char* member, const std::string& itemName) {
        if (itemName.empty() || isKitItem(itemName)) return;
        problems.push_back(file_ + ": weapon record \"" + name_ + "\": member \"" + member +
                           "\": no kit item named \"" + itemName + "\"");
    };
    check("type", type);
    check("_bulletType", _bulletType);
    return problems;
}

} // namespace game
