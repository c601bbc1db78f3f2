#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameComponents.h"
#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIWindowManager.h"
#include "menus/inventory/WeaponItem.h"
#include "menus/inventory/WeaponManager.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/hud/GamePlane.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/log/Log.h"
#include "platform/object/Template.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace mission_test {

// A mission as the HUD and the weapon pieces meet it: the shipped data (weapon records, window
// templates, sprites), a fresh preference store, the weapon inventory, a player of the
// first-person kit's base (event hub and damage handler) and, when asked, the mission manager and
// the weapon controller. The kit's missing answers are stood in for here: the player's item
// attempts are recorded, and the weapon controller's kit access reads `wielded` and `clip`.
class MissionHudFixture : public ::testing::Test {
protected:
    MissionHudFixture() {
        platform::PlayerPrefs::Install(&store);
        game::GameConst::ResetInstance();
        game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
        game::UIWindowManager::GetInstance().allWindowDic.clear();
        game::RegisterGameComponents(engine.registry());
        platform::Log::SetSink([this](platform::Log::Level level, std::string_view line) {
            if (level == platform::Log::Level::Error) errors.emplace_back(line);
        });
    }
    ~MissionHudFixture() override {
        platform::Log::SetSink({});
        platform::PlayerPrefs::Install(nullptr);
        game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
        game::WeaponManager::onWeaponOwnedInMission = nullptr;
        game::AIPlayer::onKillReward = nullptr;
        game::GamePlane::rewardedVideoReady = [] { return false; };
        game::GamePlane::showRewardedVideo = nullptr;
    }

    platform::GameObject* Make(const nlohmann::json& data) {
        auto tmpl = platform::Template::FromJson(data, "Test/" + data.value("name", std::string("Object")));
        return engine.InstantiateOrThrow(*tmpl);
    }

    // The inventory, then the player; the mission manager and the weapon controller when asked.
    void BuildMission(bool withManager = true, bool withControl = true) {
        inventory = Make({{"name", "WeaponManager"}, {"components", {{{"type", "WeaponManager"}}}}})
                        ->GetComponent<game::WeaponManager>();
        player = Make({{"name", "Player"},
                       {"tag", "Player"},
                       {"components", {{{"type", "PlayerEventHub"}}, {{"type", "PlayerDamageHandler"}}}}});
        hub = player->GetComponent<platform::PlayerEventHub>();
        damage = player->GetComponent<platform::PlayerDamageHandler>();
        hub->addItem.SetHandler([this](int itemType, int amount) {
            added.push_back(ItemName(itemType) + ":" + std::to_string(amount));
            return true;
        });
        hub->wieldWeapon.SetHandler([this](const std::string& name) {
            wielded = name;
            return true;
        });
        if (withManager) {
            manager = Make({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}})
                          ->GetComponent<game::GameManager>();
        }
        if (withControl) {
            control = Make({{"name", "WeaponHandleControl"}, {"components", {{{"type", "WeaponHandleControl"}}}}})
                          ->GetComponent<game::WeaponHandleControl>();
            control->kit.itemType = [this](const std::string& name) { return ItemType(name); };
            control->kit.currentWeaponName = [this] { return wielded; };
            control->kit.currentClipCount = [this] { return clip; };
            control->kit.addUnits = [this](const std::string& ammo, int units) {
                addedUnits.push_back(ammo + ":" + std::to_string(units));
                return true;
            };
        }
    }

    // Kit item ids for the recorded attempts: the position of the name in `itemNames`.
    int ItemType(const std::string& name) {
        for (std::size_t i = 0; i < itemNames.size(); ++i) {
            if (itemNames[i] == name) return static_cast<int>(i);
        }
        itemNames.push_back(name);
        return static_cast<int>(itemNames.size() - 1);
    }
    std::string ItemName(int id) const {
        return id >= 0 && id < static_cast<int>(itemNames.size()) ? itemNames[static_cast<std::size_t>(id)] : "?";
    }

    game::WeaponItem* Record(const std::string& name) {
        for (const auto& w : inventory->weapons) {
            if (w->TypeName() == name) return w.get();
        }
        ADD_FAILURE() << "no weapon record " << name;
        return nullptr;
    }

    void Step(int frames = 1) { testing_support::StepFrames(engine, frames); }
    void StepSeconds(double seconds) { testing_support::StepSeconds(engine, seconds); }

    testing_support::TempData home;
    platform::PreferenceStore store{home.root() / "prefs.db"};
    platform::Engine engine{platform::Engine::Options{LONGSHOT_DATA_DIR, 1}};
    std::vector<std::string> errors;

    game::WeaponManager* inventory = nullptr;
    platform::GameObject* player = nullptr;
    platform::PlayerEventHub* hub = nullptr;
    platform::PlayerDamageHandler* damage = nullptr;
    game::GameManager* manager = nullptr;
    game::WeaponHandleControl* control = nullptr;

    std::vector<std::string> itemNames;
    std::vector<std::string> added;      // "AK47:1" per add-item attempt, in order
    std::vector<std::string> addedUnits; // "AK47Ammo:30" per ammunition grant
    std::string wielded;                 // the weapon the kit wields
    int clip = 0;                        // its spare ammunition
};

} // namespace mission_test
