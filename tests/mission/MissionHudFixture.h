#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdCoordinator.h"
#include "app/host/GameComponents.h"
#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIWindowManager.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/hud/GamePlane.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/object/Template.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

namespace mission_test {

// A mission as the HUD and the weapon pieces meet it: the shipped data (weapon records, kit
// items, window templates, sprites), a fresh preference store, the weapon inventory, the
// first-person kit's player and, when asked, the mission manager and the weapon controller.
// An ad coordinator whose rewarded video is loaded while `videoReady` says so; a shown video
// ends as `show` decides (none: it never ends).
class VideoAds : public game::AdCoordinator {
public:
    bool videoReady = false;
    std::function<void(std::function<void(bool)>)> show;

    bool IsRewardVideoLoaded() override { return videoReady; }
    void ShowRewardVideo(std::function<void(bool)> callBack) override {
        if (show) show(std::move(callBack));
    }
};

class MissionHudFixture : public ::testing::Test {
protected:
    MissionHudFixture() {
        platform::PlayerPrefs::Install(&store);
        game::GameConst::ResetInstance();
        game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
        game::UIWindowManager::GetInstance().allWindowDic.clear();
        host::RegisterGameComponents(engine.registry());
    }
    ~MissionHudFixture() override {
        platform::PlayerPrefs::Install(nullptr);
        game::EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
        game::WeaponManager::onWeaponOwnedInMission = nullptr;
        game::AIPlayer::onKillReward = nullptr;
        game::AdCoordinator::instance.reset();
    }

    // The run's ad coordinator, made on first use and kept across the missions of a test.
    VideoAds& Ads() {
        if (!ads_) ads_ = engine.CreateGameObject("Ads")->AddComponent<VideoAds>();
        return *ads_.get();
    }

    platform::GameObject* Make(const nlohmann::json& data) {
        auto tmpl = platform::Template::FromJson(data, "Test/" + data.value("name", std::string("Object")));
        return engine.InstantiateOrThrow(*tmpl);
    }

    // The inventory, then the kit's player; the mission manager and the weapon controller when
    // asked. The player's add-item attempts are recorded on their way to its inventory.
    void BuildMission(bool withManager = true, bool withControl = true) {
        inventory = Make({{"name", "WeaponManager"}, {"components", {{{"type", "WeaponManager"}}}}})
                        ->GetComponent<game::WeaponManager>();
        auto playerTemplate = engine.resources().Load<platform::Template>("Kit/Player/Player");
        ASSERT_TRUE(playerTemplate);
        player = engine.InstantiateOrThrow(*playerTemplate);
        hub = player->GetComponent<platform::PlayerEventHub>();
        damage = player->GetComponent<platform::PlayerDamageHandler>();
        kitInventory = player->GetComponent<platform::Inventory>();
        handler = player->GetComponent<platform::WeaponHandler>();
        ASSERT_TRUE(hub && damage && kitInventory && handler);
        hub->addItem.SetHandler([this](const platform::ItemDefinition* item, int amount) {
            added.push_back((item ? item->displayName : std::string("?")) + ":" + std::to_string(amount));
            return kitInventory->AddItem(item, amount);
        });
        if (withManager) {
            manager = Make({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}})
                          ->GetComponent<game::GameManager>();
        }
        if (withControl) {
            control = Make({{"name", "WeaponHandleControl"}, {"components", {{{"type", "WeaponHandleControl"}}}}})
                          ->GetComponent<game::WeaponHandleControl>();
        }
    }

    // Destroys what BuildMission made (and `extra`), so that each case of a table can start from
    // a fresh mission.
    void TearDownMission(const std::vector<platform::GameObject*>& extra = {}) {
        for (platform::Component* c : std::vector<platform::Component*>{inventory, manager, control}) {
            if (c) engine.Destroy(&c->gameObject());
        }
        if (player) engine.Destroy(player);
        for (platform::GameObject* o : extra) engine.Destroy(o);
        Step();
        inventory = nullptr;
        manager = nullptr;
        control = nullptr;
        player = nullptr;
        added.clear();
    }

    game::WeaponItem* Record(const std::string& name) {
        for (const auto& w : inventory->weapons) {
            if (w->TypeName() == name) return w.get();
        }
        ADD_FAILURE() << "no weapon record " << name;
        return nullptr;
    }
    const platform::ItemDefinition& KitItem(const std::string& name) {
        return engine.Get<platform::ItemDefinitions>().Get(name);
    }
    // The weapon the kit wields now ("" for none).
    std::string Wielded() const { return hub->currentWeaponName.Get(); }
    // Wields a weapon through the kit and waits until it is drawn.
    void WieldNow(const std::string& name) {
        EXPECT_TRUE(hub->WieldByName(name)) << name;
        StepSeconds(1.0);
    }

    void Step(int frames = 1) { testing_support::StepFrames(engine, frames); }
    void StepSeconds(double seconds) { testing_support::StepSeconds(engine, seconds); }

    testing_support::TempFolder home;
    platform::PreferenceStore store{home.root() / "prefs.db"};
    platform::Engine engine{platform::Engine::Options{testing_support::DataFolder(), 1}};
    testing_support::LogCatcher log;

    game::WeaponManager* inventory = nullptr;
    platform::GameObject* player = nullptr;
    platform::PlayerEventHub* hub = nullptr;
    platform::PlayerDamageHandler* damage = nullptr;
    platform::Inventory* kitInventory = nullptr;
    platform::WeaponHandler* handler = nullptr;
    game::GameManager* manager = nullptr;
    game::WeaponHandleControl* control = nullptr;

    std::vector<std::string> added; // "AK47:1" per add-item attempt, in order
    platform::Ref<VideoAds> ads_;
};

} // namespace mission_test
