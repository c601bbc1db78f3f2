#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/util/GameUtility.h"
#include "mission/MissionHudFixture.h"
#include "mission/zoom/WeaponZoom.h"
#include "mission/zoom/WeaponZoomBtn.h"
#include "mission/zoom/WeaponZoomSelected.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

class WeaponZoomTest : public MissionHudFixture {
protected:
    void SetUp() override {
        BuildMission();
        auto tmpl = engine.resources().Load<platform::Template>("UIInterface/GamePlane");
        ASSERT_TRUE(tmpl);
        window = engine.InstantiateOrThrow(*tmpl);
        button = Child("Button_Zoom")->GetComponent<WeaponZoomBtn>();
        overlay = Child("ScopeOverlay")->GetComponent<WeaponZoom>();
        ASSERT_TRUE(button && overlay);
        Step();
    }
    platform::GameObject* Child(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(window->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return t ? &t->gameObject() : nullptr;
    }
    // A scoped weapon's object, inactive until wielded.
    platform::GameObject* Scoped(const std::string& name) {
        return Make({{"name", name}, {"active", false}, {"components", {{{"type", "WeaponZoomSelected"}}}}});
    }
    void Fire() {
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnWeaponFired);
    }
    bool OverlayShown() {
        for (const char* name : {"ScopeOverlay", "Image_Left", "Image_Right", "Image_Top", "Image_Bottom"}) {
            if (!Child(name)->GetComponent<platform::Image>()->enabled()) return false;
        }
        return true;
    }

    platform::GameObject* window = nullptr;
    WeaponZoomBtn* button = nullptr;
    WeaponZoom* overlay = nullptr;
};

TEST_F(WeaponZoomTest, TheButtonBelongsToTheWeaponThatShowedIt) {
    platform::GameObject* awm = Scoped("AWM");
    platform::GameObject* barrett = Scoped("Barrett");
    EXPECT_FALSE(button->_isCanZoom);
    awm->SetActive(true);
    Step();
    EXPECT_FALSE(button->_isCanZoom) << "announced 0.05 s after wielding";
    StepSeconds(0.05);
    EXPECT_TRUE(button->_isCanZoom);
    EXPECT_TRUE(manager->IsSniper());
    EXPECT_TRUE(button->_zoomImgIcon->enabled());

    // Straight from one scope to the other: the second shows the button before the first's hide
    // would arrive, and that late hide is ignored.
    barrett->SetActive(true);
    StepSeconds(0.1);
    EXPECT_EQ(button->_usedName, "Barrett");
    awm->SetActive(false);
    EXPECT_TRUE(button->_isCanZoom);
    EXPECT_TRUE(manager->IsSniper());

    barrett->SetActive(false);
    EXPECT_FALSE(button->_isCanZoom);
    EXPECT_FALSE(manager->IsSniper());
    EXPECT_FALSE(button->_zoomImgIcon->enabled());
}

TEST_F(WeaponZoomTest, AWeaponPutAwayBeforeItsAnnouncementLeavesTheButtonHidden) {
    platform::GameObject* awm = Scoped("AWM");
    awm->SetActive(true);
    awm->SetActive(false);
    StepSeconds(0.2);
    EXPECT_FALSE(button->_isCanZoom);
}

TEST_F(WeaponZoomTest, TheAttentionPulseStopsAfterTwiceItsDuration) {
    platform::GameObject* awm = Scoped("AWM");
    awm->SetActive(true);
    StepSeconds(0.1);
    ASSERT_TRUE(button->_doScale);
    EXPECT_TRUE(button->_doScale->IsPlaying());
    StepSeconds(2 * button->animationDuration - 0.2);
    EXPECT_TRUE(button->_doScale->IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(button->_doScale->IsPlaying());
}

TEST_F(WeaponZoomTest, WieldingAScopedWeaponShowsTheButtonThatZooms) {
    platform::Button* press = button->_zoomBtn.get();
    ASSERT_TRUE(press);
    WieldNow("Glock");
    press->Press();
    EXPECT_FALSE(hub->zoom.isActive()) << "no scoped weapon wielded";
    EXPECT_FALSE(button->_isCanZoom);

    WieldNow("AWM");
    EXPECT_TRUE(button->_isCanZoom);
    EXPECT_EQ(button->_usedName, "AWM");
    press->Press();
    EXPECT_TRUE(hub->zoom.isActive());
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(manager->IsSniperZoom());
    press->Press();
    EXPECT_FALSE(hub->zoom.isActive());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(manager->IsSniperZoom());

    press->Press();
    WieldNow("Barrett"); // straight to the other scope: the kit leaves the zoom, the button stays
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(button->_isCanZoom);
    EXPECT_EQ(button->_usedName, "Barrett");
    WieldNow("Glock");
    EXPECT_FALSE(button->_isCanZoom);
    EXPECT_FALSE(manager->IsSniper());
}

TEST_F(WeaponZoomTest, AnEmptySniperLeavesTheScopeThenReloads) {
    WieldNow("AWM");
    button->_zoomBtn->Press();
    ASSERT_TRUE(OverlayShown());
    StepSeconds(1.1); // past the check an empty scope makes 1 s after zooming in
    std::vector<double> reloads;
    hub->reload.onStart.Add([&] { reloads.push_back(engine.time().time); });
    kitInventory->SetLoaded(KitItem("AWM"), 0);
    const double emptied = engine.time().time;
    manager->TryReload(); // the magazine ran dry
    StepSeconds(0.75);
    EXPECT_TRUE(OverlayShown());
    StepSeconds(0.1);
    EXPECT_FALSE(OverlayShown()) << "out of the scope 0.8 s after the last shot";
    EXPECT_FALSE(manager->IsSniperZoom());
    EXPECT_TRUE(reloads.empty());
    StepSeconds(0.8);
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_NEAR(reloads.front() - emptied, 1.6, 0.02);
}

TEST_F(WeaponZoomTest, TheOverlayIsTwiceAsWideAsTheScreenIsHigh) {
    const platform::Vector2 size = overlay->GetComponent<platform::RectTransform>()->sizeDelta();
    EXPECT_FLOAT_EQ(size.y, 750);
    EXPECT_FLOAT_EQ(size.x, 1500);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(WeaponZoomTest, ShotsKickTheScopeOnlyWhileZoomed) {
    platform::Transform& scope = overlay->transform();
    Fire();
    Step(3);
    EXPECT_FLOAT_EQ(scope.localScale().y, 1) << "not zoomed: no kick";

    hub->zoom.ForceStart(); // the controller relays the kit's zoom to the overlay
    ASSERT_TRUE(overlay->_isZooming);
    Fire();
    StepSeconds(0.1);
    EXPECT_NEAR(scope.localScale().y, WeaponZoom::kKickScaleY, 1e-3);
    EXPECT_NEAR(scope.localPosition().y, WeaponZoom::kKickHeight, 1e-2);
    StepSeconds(0.12);
    EXPECT_NEAR(scope.localScale().y, 1, 1e-3);
    EXPECT_NEAR(scope.localPosition().y, 0, 1e-2);

    // A second shot during a kick goes on from where the first has got to.
    Fire();
    StepSeconds(0.05);
    const float midScale = scope.localScale().y;
    const float midHeight = scope.localPosition().y;
    EXPECT_GT(midScale, 1.0f);
    Fire();
    Step();
    EXPECT_GE(scope.localScale().y, midScale - 1e-4f);
    EXPECT_GE(scope.localPosition().y, midHeight - 1e-3f);
    EXPECT_LT(scope.localScale().y, WeaponZoom::kKickScaleY);
    StepSeconds(0.3);
    EXPECT_NEAR(scope.localScale().y, 1, 1e-3);
}

} // namespace
