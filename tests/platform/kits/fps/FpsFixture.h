#pragma once

// A first-person player built from the kit's own template (data/Kit/Player/Player) standing on
// a floor, with helpers to give and wield weapons and to step time.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/object/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

namespace fpstest {

using namespace platform;

class FpsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterKitComponents(engine.registry());
        floor = Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        player = engine.InstantiateOrThrow(*engine.resources().Load<Template>("Kit/Player/Player"));
        hub = player->GetComponent<PlayerEventHub>();
        inventory = player->GetComponent<Inventory>();
        handler = player->GetComponent<WeaponHandler>();
        controller = player->GetComponent<PlayerController>();
        input = player->GetComponent<MobileInput>();
        damage = player->GetComponent<PlayerDamageHandler>();
        camera = player->GetComponentInChildren<Camera>();
        ASSERT_TRUE(hub && inventory && handler && controller && input && damage && camera);
        Step();
    }

    // A solid box collider on `layer`, its centre and full size in world units.
    GameObject* Box(const std::string& name, Vector3 centre, Vector3 size, int layer = 0) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(centre);
        go->transform().SetLocalScale(size);
        go->AddComponent<BoxCollider>();
        return go;
    }

    const ItemDefinition& Item(const std::string& name) { return engine.Get<ItemDefinitions>().Get(name); }
    void Give(const std::string& name, int amount = 1) { ASSERT_TRUE(inventory->AddItem(&Item(name), amount)); }
    // Gives the weapon, wields it and waits until it is drawn.
    void Ready(const std::string& name) {
        Give(name);
        ASSERT_TRUE(hub->WieldByName(Item(name).displayName));
        StepSeconds(Item(name).drawTime + 0.05);
        ASSERT_TRUE(handler->isReady());
    }
    int Loaded(const std::string& name) { return inventory->LoadedCount(Item(name)); }

    void Step(int frames = 1) { testing_support::StepFrames(engine, frames); }
    void StepSeconds(double seconds) { testing_support::StepSeconds(engine, seconds); }
    double Now() const { return engine.time().time; }

    Engine engine;
    GameObject* floor = nullptr;
    GameObject* player = nullptr;
    PlayerEventHub* hub = nullptr;
    Inventory* inventory = nullptr;
    WeaponHandler* handler = nullptr;
    PlayerController* controller = nullptr;
    MobileInput* input = nullptr;
    PlayerDamageHandler* damage = nullptr;
    Camera* camera = nullptr;
};

} // namespace fpstest
