#include "core/resources/ResourceManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/config/GameConst.h"
#include "core/ui/UIResourceDefines.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/DataError.h"
#include "platform/object/DataJson.h"
#include "platform/resources/Sprite.h"
#include "platform/resources/Texture.h"

namespace game {
namespace {
// A loaded item, or nothing (logged) when the file is bad.
template <class R>
std::shared_ptr<const R> LoadItem(const std::string& path) {
    try {
        return platform::Engine::Current().resources().Load<R>(path);
    } catch (const platform::DataError& e) {
        platform::Log::Error(e.what());
        return nullptr;
    }
}

// Every good item of a folder; a bad file is logged and left out, the others still load.
template <class R>
std::vector<std::shared_ptr<const R>> LoadFolder(const std::string& folder) {
    std::vector<std::shared_ptr<const R>> out;
    auto& resources = platform::Engine::Current().resources();
    for (const std::string& item : resources.List(folder, R::kExtensions)) {
        if (auto r = LoadItem<R>(item)) out.push_back(std::move(r));
    }
    return out;
}

platform::TemplateRef CachedEffect(platform::TemplateRef& cache, HitEffect effect) {
    if (!cache) cache = ResourceManager::GetInstance().GetHitEffect(effect);
    return cache;
}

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
        root = platform::ParseDataJson(*text, "text table \"" + path + "\"");
    } catch (const platform::DataError& e) {
        platform::Log::Error(e.what());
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
            if (!element.contains(m))
                bad = "lacks \"" + m + "\"";
            else if (!element[m].is_string())
                bad = "\"" + m + "\" is not text";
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

platform::TemplateRef ResourceManager::GetHitEffect(HitEffect hitEffect) {
    return LoadItem<platform::Template>("Game/Effect/" + HitEffectName(hitEffect));
}
platform::TemplateRef ResourceManager::BloodEffect() { return CachedEffect(_bloodEffect, HitEffect::Effect_Blood); }
platform::TemplateRef ResourceManager::WoodEffect() { return CachedEffect(_woodEffect, HitEffect::Effect_Wood); }
platform::TemplateRef ResourceManager::IronEffect() { return CachedEffect(_ironEffect, HitEffect::Effect_Iron); }
platform::TemplateRef ResourceManager::GroundEffect() { return CachedEffect(_groundEffect, HitEffect::Effect_Ground); }
platform::TemplateRef ResourceManager::GetC4Explosion() { return LoadItem<platform::Template>("Game/C4/C4"); }

std::vector<platform::TemplateRef> ResourceManager::GetEnemyObjects() {
    return LoadFolder<platform::Template>("Game/Enemy/");
}
platform::TemplateRef ResourceManager::GetPickUpWeaponItem(const std::string& itemName) {
    return LoadItem<platform::Template>("Game/PickUpWeapons/" + itemName);
}
platform::TemplateRef ResourceManager::GetWeaponChooseItem() {
    return LoadItem<platform::Template>("Game/WeaponChooseItemInGame");
}

platform::TemplateRef ResourceManager::GetMapLevelToggle() { return LoadItem<platform::Template>("Map/Toggle_Map"); }
platform::TemplateRef ResourceManager::GetUIWeaponItem(const std::string& itemName) {
    return LoadItem<platform::Template>("UIWeapon/" + itemName);
}
std::shared_ptr<const platform::RenderTexture> ResourceManager::GetUIWeaponRendertexture() {
    return LoadItem<platform::RenderTexture>("RenderTexture/UIWeaponTexture");
}
platform::TemplateRef ResourceManager::Get3DModelCamera() {
    return LoadItem<platform::Template>("3DModelCalmera/3DModelCalmera");
}

SpriteRef ResourceManager::GetShopTypeSprite(WeaponType type) {
    return LoadItem<platform::Sprite>("Shop/WeaponType/" + WeaponTypeName(type));
}
SpriteRef ResourceManager::GetSignInRewardIcon(SignInGiftType signInType) {
    return LoadItem<platform::Sprite>("SignIn/RewardType/" + SignInGiftTypeName(signInType));
}
SpriteRef ResourceManager::GetHeadSprite(int headindex) {
    if (headindex > 0)
        return LoadItem<platform::Sprite>("HeadSprite/HeadSprites/HeadSprite" + std::to_string(headindex));
    return LoadItem<platform::Sprite>("HeadSprite/UnKnown/Unknown");
}
std::vector<SpriteRef> ResourceManager::GetHeadSprites() {
    // The store lists a folder ordered by item name with ordinary text comparison.
    return LoadFolder<platform::Sprite>("HeadSprite/HeadSprites/");
}
const std::vector<std::string>& ResourceManager::GetCountryCodeList() {
    if (!_countryCodeList.empty()) return _countryCodeList;
    std::vector<std::string> list;
    for (const std::string& item :
         platform::Engine::Current().resources().List("CountryCodeIcon/", platform::Sprite::kExtensions)) {
        std::string name = item.substr(item.rfind('/') + 1);
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(std::move(name));
    }
    _countryCodeList = std::move(list);
    return _countryCodeList;
}
SpriteRef ResourceManager::GetPlayerCountryImg(const std::string& countryCode) {
    return LoadItem<platform::Sprite>("CountryCodeIcon/" + countryCode);
}
SpriteRef ResourceManager::GetLeaderBoardRankIMg(int rank) {
    const int n = std::max(std::min(rank, 3), 1);
    return LoadItem<platform::Sprite>("LeaderBoard/Rank/Rank" + std::to_string(n));
}
SpriteRef ResourceManager::GetLeaderBoardTitleImg(bool isHeadShot) {
    return LoadItem<platform::Sprite>(std::string("LeaderBoard/LeaderBoardTitleImg/") +
                                      (isHeadShot ? "HeadShot" : "Kill"));
}
SpriteRef ResourceManager::GetGrayBtnSprite() { return LoadItem<platform::Sprite>("GraySprite"); }
std::vector<std::shared_ptr<const platform::AudioClip>> ResourceManager::GetAllAudioClip() {
    return LoadFolder<platform::AudioClip>("Music/");
}

platform::TemplateRef ResourceManager::GetTips() { return LoadItem<platform::Template>("UIInterface/Common/Tips"); }
platform::TemplateRef ResourceManager::GetWindowPrefab(UIType type) {
    const std::string path = UIResourceDefines::GetUIPrefabPath(type);
    if (path.empty()) return nullptr;
    return LoadItem<platform::Template>(path);
}
platform::TemplateRef ResourceManager::GetUIWindowPanelPrefab() {
    return LoadItem<platform::Template>("UIInterface/Common/UIWindowPanel");
}

int ResourceManager::LoadWeaponMessageThings() {
    return ReadTable("WeaponDescription/WeaponDescription", "weapons",
                     {"weaponName", "chinese_Des", "english_Des", "chinese_Des_Tra", "japanese_Des", "portuguese_Des"},
                     [](const nlohmann::json& e) {
                         WeaponMessage wm{e["weaponName"],  e["chinese_Des"],  e["chinese_Des_Tra"],
                                          e["english_Des"], e["japanese_Des"], e["portuguese_Des"]};
                         platform::Log::Info(wm.weaponName);
                         GameConst::GetInstance().AddWeaponMessageDeci(wm);
                     });
}

int ResourceManager::LoadTipesMessage() {
    return ReadTable(
        "Tips/Tips", "tips", {"chinese_Des", "english_Des", "chinese_Des_Tra", "japanese_Des", "portuguese_Des"},
        [](const nlohmann::json& e) {
            auto tip = std::make_shared<TipsMessage>(TipsMessage{
                e["chinese_Des"], e["chinese_Des_Tra"], e["english_Des"], e["japanese_Des"], e["portuguese_Des"]});
            GameConst::GetInstance().AddTipsMessage(std::move(tip));
        });
}

} // namespace game
