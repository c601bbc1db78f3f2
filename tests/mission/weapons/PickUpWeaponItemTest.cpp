#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "mission/MissionHudFixture.h"
#include "mission/weapons/PickUpWeaponItem.h"
#include "platform/physics/Collider.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

class PickUpWeaponItemTest : public MissionHudFixture {
protected:
    void SetUp() override {
        BuildMission();
        Step();
        EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
            EventStringEnum::OnPickUpWeaponItem,
            Listener(this, "pickups", [this](platform::GameObject* obj, const std::string& name, int index) {
                picked.push_back(name + "#" + std::to_string(index) + (obj == pickUp ? "" : " (other object)"));
            }));
        body = Make({{"name", "PlayerBody"},
                     {"tag", "Player"},
                     {"components", {{{"type", "SphereCollider"}, {"radius", 0.5}}}}})
                   ->GetComponent<platform::Collider>();
        stranger = Make({{"name", "Crate"}, {"components", {{{"type", "SphereCollider"}, {"radius", 0.5}}}}})
                       ->GetComponent<platform::Collider>();
        pickUp = Make({{"name", "AK47Pick"},
                       {"components", {{{"type", "PickUpWeaponItem"}, {"targetWeaponItem", "Data/AK47"}}}}});
        item = pickUp->GetComponent<PickUpWeaponItem>();
    }
    bool Gone() const { return !pickUpRef || pickUpRef->isDestroying(); }
    // Empties the pistol and starts the kit's reload.
    void StartReload() {
        WieldNow("Glock");
        kitInventory->SetLoaded(KitItem("Glock"), 0);
        ASSERT_TRUE(hub->reload.TryStart());
    }

    platform::Collider* body = nullptr;
    platform::Collider* stranger = nullptr;
    platform::GameObject* pickUp = nullptr;
    platform::Ref<platform::GameObject> pickUpRef;
    PickUpWeaponItem* item = nullptr;
    std::vector<std::string> picked;
};

TEST_F(PickUpWeaponItemTest, ThePlayerTakesItUnlessReloading) {
    pickUpRef = pickUp;
    item->OnTriggerEnter(*stranger);
    EXPECT_TRUE(picked.empty()) << "only the player picks up";
    StartReload();
    item->OnTriggerEnter(*body);
    EXPECT_TRUE(picked.empty()) << "refused while reloading";
    hub->reload.ForceStop();
    item->OnTriggerEnter(*body);
    EXPECT_EQ(picked, (std::vector<std::string>{"AK47#2"}));
    Step();
    EXPECT_TRUE(Gone()) << "the mission manager returns it to the pool";
}

TEST_F(PickUpWeaponItemTest, AnUntouchedPickUpGoesAfterThreeToFiveSeconds) {
    StartReload();
    pickUp->SetActive(false); // taken from the pool now
    pickUp->SetActive(true);
    pickUpRef = pickUp;
    item->OnTriggerEnter(*body);
    StepSeconds(2.9);
    EXPECT_FALSE(Gone());
    StepSeconds(2.2);
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(picked.empty());
}

} // namespace
