#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFixture.h"

using namespace platform;

namespace {

class TouchControlsTest : public ui_testing::UIFixture {
protected:
    template <class T>
    T* Control(const std::string& name, Vector2 position, Vector2 size) {
        RectTransform* rt = Widget(name, nullptr, position, size);
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<T>();
    }
    Joystick* Stick() {
        Joystick* stick = Control<Joystick>("WalkController", {-400, 0}, {200, 200});
        RectTransform* knob = Widget("Knob", &stick->transform(), {}, {80, 80});
        knob->gameObject().AddComponent<Image>()->raycastTarget = false;
        stick->Awake(); // find the knob added after it woke
        return stick;
    }
    Vector2 Centre(const TouchControl& c) { return ScreenPointOf(*c.rectTransform()); }
    void Down(Vector2 at, int finger = 0) {
        input().QueuePointerDown(finger, at);
        Step();
    }
    void MoveTo(Vector2 at, int finger = 0) {
        input().QueuePointerMove(finger, at);
        Step();
    }
    void Up(Vector2 at, int finger = 0) {
        input().QueuePointerUp(finger, at);
        Step();
    }
    TouchControls& controls() { return engine.Get<TouchControls>(); }
};

TEST_F(TouchControlsTest, JoystickAxesFollowTheDragAndTheKnobReturns) {
    Joystick* stick = Stick();
    ASSERT_FLOAT_EQ(stick->travel(), 100);
    struct Case {
        Vector2 drag;
        Vector2 value;
    };
    const std::vector<Case> cases = {
        {{50, 0}, {0.5f, 0}},     {{0, -100}, {0, -1}},       {{300, 0}, {1, 0}},
        {{60, 80}, {0.6f, 0.8f}}, {{-30, 40}, {-0.3f, 0.4f}},
    };
    const Vector2 centre = Centre(*stick);
    for (const Case& c : cases) {
        Down(centre);
        MoveTo(centre + c.drag * 0.5f);
        MoveTo(centre + c.drag);
        EXPECT_NEAR(stick->value().x, c.value.x, 1e-4f);
        EXPECT_NEAR(stick->value().y, c.value.y, 1e-4f);
        EXPECT_NEAR(controls().GetAxis("Horizontal"), c.value.x, 1e-4f);
        EXPECT_NEAR(controls().GetAxis("Vertical"), c.value.y, 1e-4f);
        EXPECT_NEAR(stick->knob()->anchoredPosition().x, c.value.x * 100, 1e-2f);
        EXPECT_NEAR(stick->knob()->anchoredPosition().y, c.value.y * 100, 1e-2f);
        Up(centre + c.drag);
        EXPECT_EQ(stick->value(), Vector2{});
        EXPECT_EQ(stick->knob()->anchoredPosition(), Vector2{});
    }
    stick->deadZone = 0.2f;
    Down(centre + Vector2{10, 0});
    EXPECT_EQ(stick->value(), Vector2{});
    MoveTo(centre + Vector2{60, 0});
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f); // (0.6 - 0.2) / 0.8
    Up(centre);
}

TEST_F(TouchControlsTest, AFingerThatSlidesOutIsKeptOnlyWhenAsked) {
    Joystick* stick = Stick();
    TouchPad* pad = Control<TouchPad>("LookPad", {300, 0}, {300, 300});
    TouchButton* button = Control<TouchButton>("Attack", {0, -250}, {120, 120});
    struct Case {
        bool track;
    };
    for (bool track : {true, false}) {
        stick->trackOutside = track;
        pad->trackOutside = track;
        button->trackOutside = track;
        // Joystick: dragged out beyond its area.
        const Vector2 sc = Centre(*stick);
        Down(sc);
        MoveTo(sc + Vector2{80, 0});
        MoveTo(sc + Vector2{250, 0});
        EXPECT_EQ(stick->isTracking(), track);
        EXPECT_NEAR(stick->value().x, track ? 1.0f : 0.0f, 1e-4f);
        Up(sc + Vector2{250, 0});
        // Touch pad: dragged out, then moved on outside.
        const Vector2 pc = Centre(*pad);
        Down(pc);
        MoveTo(pc + Vector2{100, 0});
        MoveTo(pc + Vector2{200, 0}); // out of the pad
        MoveTo(pc + Vector2{260, 0});
        EXPECT_NEAR(pad->delta().x, track ? 60.0f : 0.0f, 1e-3f);
        Up(pc + Vector2{260, 0});
        // Button: held, slid off.
        const Vector2 bc = Centre(*button);
        Down(bc);
        EXPECT_TRUE(button->pressed());
        EXPECT_TRUE(controls().GetButton("Attack"));
        MoveTo(bc + Vector2{200, 0});
        EXPECT_EQ(button->pressed(), track);
        Up(bc + Vector2{200, 0});
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(TouchControlsTest, TouchPadReadsEachFramesMovement) {
    TouchPad* pad = Control<TouchPad>("LookPad", {0, 0}, {600, 400});
    const Vector2 c = Centre(*pad);
    Down(c);
    EXPECT_EQ(pad->delta(), Vector2{});
    MoveTo(c + Vector2{3, 1}); // under the drag threshold: not yet a drag...
    EXPECT_EQ(pad->delta(), Vector2{});
    MoveTo(c + Vector2{20, -10}); // ...which then counts from where the finger went down
    EXPECT_EQ(pad->delta(), (Vector2{20, -10}));
    EXPECT_EQ(controls().GetAxis("Mouse X"), 20);
    EXPECT_EQ(controls().GetAxis("Mouse Y"), -10);
    Step(); // a frame without movement
    EXPECT_EQ(pad->delta(), Vector2{});
    // Two moves in one frame add up.
    input().QueuePointerMove(0, c + Vector2{30, -10});
    input().QueuePointerMove(0, c + Vector2{45, -5});
    Step();
    EXPECT_EQ(pad->delta(), (Vector2{25, 5}));
    Up(c + Vector2{45, -5});
    pad->sensitivity = 0.5f;
    Down(c);
    MoveTo(c + Vector2{40, 0});
    EXPECT_EQ(pad->delta(), (Vector2{20, 0}));
    Up(c + Vector2{40, 0});
}

// Passes a button's pointer events to a look pad, as a fire button that also steers does.
class ForwardToPad : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler {
public:
    TouchPad* pad = nullptr;
    void OnPointerDown(PointerEventData& e) override { pad->OnPointerDown(e); }
    void OnPointerUp(PointerEventData& e) override { pad->OnPointerUp(e); }
    void OnPointerExit(PointerEventData& e) override { pad->OnPointerExit(e); }
    void OnBeginDrag(PointerEventData& e) override { pad->OnBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { pad->OnDrag(e); }
};

TEST_F(TouchControlsTest, ForwardedDragsTurnThePadLikeItsOwn) {
    TouchPad* pad = Control<TouchPad>("LookPad", {250, 0}, {500, 500});
    TouchButton* button = Control<TouchButton>("Attack", {-400, 0}, {150, 150});
    button->gameObject().AddComponent<ForwardToPad>()->pad = pad;
    pad->trackOutside = true;
    button->trackOutside = true;
    const std::vector<Vector2> path = {{4, 2}, {15, 5}, {40, -20}, {120, -30}, {130, -31}};
    auto sweep = [&](Vector2 from) {
        Vector2 total;
        Down(from);
        for (Vector2 p : path) {
            MoveTo(from + p);
            total += pad->delta();
        }
        Up(from + path.back());
        return total;
    };
    const Vector2 own = sweep(Centre(*pad));
    bool pressedWhileSteering = false;
    button->onPressed.Add([&] { pressedWhileSteering = true; });
    const Vector2 forwarded = sweep(Centre(*button));
    EXPECT_EQ(own, path.back());
    EXPECT_EQ(forwarded, own);
    EXPECT_TRUE(pressedWhileSteering);
}

TEST_F(TouchControlsTest, DeactivatedControlsLetGoAndIgnoreFingers) {
    Joystick* stick = Stick();
    TouchButton* button = Control<TouchButton>("Attack", {0, -250}, {120, 120});
    EXPECT_EQ(stick->controlName, "WalkController");
    EXPECT_EQ(controls().Find("Attack"), button);
    EXPECT_EQ(controls().Find("Nothing"), nullptr);
    EXPECT_FALSE(controls().SetActivated("Nothing", false));
    EXPECT_FALSE(controls().SetTrackOutside("Nothing", true));

    Down(Centre(*button));
    Down(Centre(*stick), 1);
    MoveTo(Centre(*stick) + Vector2{0, 50}, 1);
    EXPECT_TRUE(controls().GetButton("Attack"));
    EXPECT_NEAR(controls().GetAxis("Vertical"), 0.5f, 1e-4f);
    int releases = 0;
    button->onReleased.Add([&] { ++releases; });
    EXPECT_TRUE(controls().SetActivated("Attack", false));
    stick->SetActivated(false);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(controls().GetButton("Attack"));
    EXPECT_EQ(controls().GetAxis("Vertical"), 0);
    Up(Centre(*button));
    Up(Centre(*stick), 1);
    Down(Centre(*button));
    EXPECT_FALSE(button->pressed());
    Up(Centre(*button));
    button->SetActivated(true);
    Down(Centre(*button));
    EXPECT_TRUE(button->pressed());
    Up(Centre(*button));
    // A destroyed control leaves the registry.
    engine.Destroy(&button->gameObject());
    Step();
    EXPECT_EQ(controls().Find("Attack"), nullptr);
}

} // namespace
