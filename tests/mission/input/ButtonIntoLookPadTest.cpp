#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/MissionHudFixture.h"
#include "mission/input/ButtonIntoLookPad.h"
#include "platform/ui/EventSystem.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

std::vector<std::string> g_seen;

// Stands on the look pad and records the events it is given.
class PadProbe : public platform::Component,
                 public platform::IBeginDragHandler,
                 public platform::IDragHandler,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerExitHandler {
public:
    void OnBeginDrag(platform::PointerEventData& e) override { Seen("begin", e); }
    void OnDrag(platform::PointerEventData& e) override { Seen("drag", e); }
    void OnPointerDown(platform::PointerEventData& e) override { Seen("down", e); }
    void OnPointerUp(platform::PointerEventData& e) override { Seen("up", e); }
    void OnPointerExit(platform::PointerEventData& e) override { Seen("exit", e); }

private:
    static void Seen(const char* what, const platform::PointerEventData& e) {
        g_seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.delta.x)));
    }
};

class ButtonIntoLookPadTest : public MissionHudFixture {
protected:
    void SetUp() override {
        g_seen.clear();
        engine.registry().Register<PadProbe>("PadProbe");
    }
    void Build(bool withManager) {
        Make({{"name", "LookPad"}, {"components", {{{"type", "PadProbe"}}}}});
        BuildMission(withManager);
        fire = Make({{"name", "Attack"}, {"components", {{{"type", "ButtonIntoLookPad"}}}}})
                   ->GetComponent<ButtonIntoLookPad>();
        Step();
    }
    void Touch() {
        platform::PointerEventData e;
        e.delta = {12, 0};
        fire->OnPointerDown(e);
        fire->OnBeginDrag(e);
        fire->OnDrag(e);
        fire->OnPointerExit(e);
        fire->OnPointerUp(e);
    }
    ButtonIntoLookPad* fire = nullptr;
};

TEST_F(ButtonIntoLookPadTest, TheFireButtonsTouchesReachTheLookPadUnchanged) {
    Build(true);
    Touch();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"down 12", "begin 12", "drag 12", "exit 12", "up 12"}));
}

TEST_F(ButtonIntoLookPadTest, NothingIsPassedOnWithoutAMissionManager) {
    Build(false);
    Touch();
    EXPECT_TRUE(g_seen.empty());
}

} // namespace
