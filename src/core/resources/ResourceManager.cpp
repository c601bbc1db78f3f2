#include "core/resources/ResourceManager.h"

#include <nlohmann/json.hpp>

#include "core/config/GameConst.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace game {
namespace {
std::unique_ptr<ResourceManager>& Slot() {
    static std::unique_ptr<ResourceManager> instance;
    return instance;
}

// Reads the array under `key` of a text table and hands each element, re-parsed as an object, to
// `add`; returns the number of problems logged.
template <class Add>
int ReadTable(const std::string& path, const std::string& key, const std::vector<std::string>& members, Add add) {
    const auto text = platform::Engine::Current().resources().LoadText(path);
    if (!text) {
        platform::Log::Error("text table \"" + path + "\" is missing");
        return 1;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        platform::Log::Error("text table \"" + path + "\": not valid JSON: " + e.what());
        return 1;
    }
    if (!root.is_object() || !root.contains(key) || !root[key].is_array()) {
        platform::Log::Error("text table \"" + path + "\": no \"" + key + "\" array");
        return 1;
    }
    int problems = 0;
    const auto& items = root[key];
    for (size_t i = 0; i < items.size(); ++i) {
        // Each element is serialised and parsed again as an object, as the table format says.
        const nlohmann::json element = nlohmann::json::parse(items[i].dump());
        const std::string where = "text table \"" + path + "\", " + key + "[" + std::to_string(i) + "]";
        if (!element.is_object()) {
            platform::Log::Error(where + ": not an object");
            ++problems;
            continue;
        }
        std::string bad;
        for (const auto& m : members) {
            if (!element.contains(m)) bad = "lacks \"" + m + "\"";
            else if (!element[m].is_string()) bad = "\"" + m + "\" is not text";
            if (!bad.empty()) break;
        }
        if (!bad.empty()) {
            platform::Log::Error(where + ": " + bad);
            ++problems;
            continue;
        }
        add(element);
    }
    return problems;
}
} // namespace

ResourceManager& ResourceManager::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ResourceManager>();
    return *slot;
}

void ResourceManager::ResetInstance() { Slot().reset(); }

int ResourceManager::LoadWeaponMessageThings() {
    return ReadTable("WeaponDescription/WeaponDescription", "weapons",
                     {"weaponName", "chinese_Des", "english_Des", "chinese_Des_Tra", "japanese_Des", "portuguese_Des"},
                     [](const nlohmann::json& e) {
                         WeaponMessage wm{e["weaponName"], e["chinese_Des"], e["chinese_Des_Tra"],
                                          e["english_Des"], e["japanese_Des"], e["portuguese_Des"]};
                         platform::Log::Info(wm.weaponName);
                         GameConst::GetInstance().AddWeaponMessageDeci(wm);
                     });
}

int ResourceManager::LoadTipesMessage() {
    return ReadTable("Tips/Tips", "tips", {"chinese_Des", "english_Des", "chinese_Des_Tra", "japanese_Des", "portuguese_Des"},
                     [](const nlohmann::json& e) {
                         auto tip = std::make_shared<TipsMessage>(TipsMessage{
                             e["chinese_Des"], e["chinese_Des_Tra"], e["english_Des"], e["japanese_Des"], e["portuguese_Des"]});
                         GameConst::GetInstance().AddTipsMessage(std::move(tip));
                     });
}

} // namespace game
