#include <gtest/gtest.h>

#include <vector>

#include "FpsFixture.h"
#include "platform/kits/fps/Zoom.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

class ZoomTest : public fpstest::FpsFixture {
protected:
    bool WeaponShown() {
        for (MeshRenderer* r : handler->currentWeaponObject()->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!r->enabled()) return false;
        }
        return true;
    }
};

TEST_F(ZoomTest, TheScopeNarrowsTheViewWhileTheZoomLasts) {
    Zoom* zoom = camera->GetComponent<Zoom>();
    ASSERT_NE(zoom, nullptr);
    const float base = camera->fieldOfView;
    std::vector<bool> told;
    hub->zoom.onStart.Add([&] { told.push_back(true); });
    hub->zoom.onStop.Add([&] { told.push_back(false); });

    Ready("AK47");
    EXPECT_FALSE(hub->zoom.TryStart()); // no scope
    Ready("Barrett");
    ASSERT_TRUE(hub->zoom.TryStart());
    Step(2);
    EXPECT_FALSE(WeaponShown());
    EXPECT_LT(camera->fieldOfView, base);
    EXPECT_GT(camera->fieldOfView, Item("Barrett").zoomFieldOfView);
    StepSeconds(zoom->zoomTime);
    EXPECT_FLOAT_EQ(camera->fieldOfView, Item("Barrett").zoomFieldOfView);
    EXPECT_LT(zoom->lookScale(), 0.5f);

    ASSERT_TRUE(hub->zoom.TryStop());
    StepSeconds(zoom->zoomTime + 0.02);
    EXPECT_FLOAT_EQ(camera->fieldOfView, base);
    EXPECT_TRUE(WeaponShown());
    EXPECT_FLOAT_EQ(zoom->lookScale(), 1);

    // A reload or a switch ends the zoom.
    ASSERT_TRUE(hub->zoom.TryStart());
    inventory->RemoveLoaded(Item("Barrett"), 1);
    ASSERT_TRUE(hub->AutoReload());
    EXPECT_FALSE(hub->zoom.isActive());
    EXPECT_FALSE(hub->zoom.TryStart()); // not while reloading
    ASSERT_TRUE(hub->WieldByName("AK47"));
    StepSeconds(zoom->zoomTime + 0.02);
    EXPECT_FLOAT_EQ(camera->fieldOfView, base);
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

} // namespace

namespace {

TEST_F(ZoomTest, ANewBaseFieldOfViewIsTakenAtOnceOrWhenTheScopeComesOut) {
    Zoom* zoom = camera->GetComponent<Zoom>();
    ASSERT_NE(zoom, nullptr);
    zoom->SetBaseFieldOfView(90);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
    Step(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
    EXPECT_FLOAT_EQ(zoom->lookScale(), 1);

    // The scope's field of view is its own; the look slows by the same share of the base.
    Ready("Barrett");
    ASSERT_TRUE(hub->zoom.TryStart());
    StepSeconds(zoom->zoomTime + 0.02);
    const float scoped = Item("Barrett").zoomFieldOfView;
    EXPECT_FLOAT_EQ(camera->fieldOfView, scoped);
    EXPECT_FLOAT_EQ(zoom->lookScale(), scoped / 90);
    zoom->SetBaseFieldOfView(70); // changed while scoped: the scope stays in
    EXPECT_FLOAT_EQ(camera->fieldOfView, scoped);
    EXPECT_FLOAT_EQ(zoom->lookScale(), scoped / 70);
    ASSERT_TRUE(hub->zoom.TryStop());
    StepSeconds(zoom->zoomTime + 0.02);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70);
}

} // namespace
