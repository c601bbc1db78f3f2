#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierTestData.h"
#include "support/TestEngine.h"

namespace kittest {

// One bullet as the shot hook saw it.
struct Shot {
    std::string bullet;
    platform::Vector3 position;
    platform::Quaternion rotation;
    double time = 0;
};

// An engine with the bullet template on disk, a player and helpers to make soldiers.
class SoldierFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterKitComponents(engine.registry());
        data.WriteJson("Game/Bullet.json", BulletTemplate());
        player = engine.CreateGameObject("Player");
        player->SetTag("Player");
        player->SetLayer(30);
        player->transform().SetPosition({0, 0, 10});
    }

    platform::GameObject* MakeSoldier(platform::Vector3 at, const json& fields = json::object(),
                                      const std::vector<std::string>& without = {}) {
        auto tmpl = platform::Template::FromJson(Soldier("Soldier", {at.x, at.y, at.z}, fields, without),
                                                 "Game/Soldier" + std::to_string(++made_), "Soldier.json");
        platform::GameObject* go = engine.InstantiateOrThrow(*tmpl);
        return go;
    }

    // Routes every gun's shots into `shots`.
    void RecordShots() {
        platform::SoldierGun::SetShotHook(engine,
                                          [this](const platform::Template& bullet, platform::Vector3 position,
                                                 platform::Quaternion rotation) -> platform::GameObject* {
                                              shots.push_back({bullet.path(), position, rotation, engine.time().time});
                                              return nullptr;
                                          });
    }

    testing_support::TempFolder data;
    platform::Engine engine{platform::Engine::Options{data.root(), 1}};
    platform::GameObject* player = nullptr;
    std::vector<Shot> shots;
    int made_ = 0;
};

} // namespace kittest
