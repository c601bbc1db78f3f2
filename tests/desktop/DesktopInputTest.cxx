// SDL's events as the engine's input: positions from window points (y down) to screen pixels
// (y up), fingers numbered apart from the mouse, key names, held editing keys, typed text.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/DesktopInput.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;
using desktop::DesktopInput;

namespace {

class DesktopInputTest : public ::testing::Test {
protected:
    // A window of 100 × 50 points drawn with 200 × 100 pixels (a high-density screen).
    const DesktopInput::Geometry geometry{100, 50, 200, 100};

    void Send(const SDL_Event& e) { EXPECT_TRUE(translator.Handle(e, geometry)); }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Send(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void Step() { testing_support::StepFrames(engine, 1); }
    void Motion(int x, int y, int dx, int dy) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Send(e);
    }
    void Window(Uint8 event) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        EXPECT_FALSE(translator.Handle(e, geometry)); // the caller still sees window events
    }
    // Relative mode as the test's own switch: what was asked, and whether it takes.
    void FakeRelativeMode() {
        translator.setRelativeMode = [this](bool on) {
            asked.push_back(on);
            return relativeWorks;
        };
    }
    std::vector<bool> asked;
    bool relativeWorks = true;

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Input& input = engine.Get<Input>();
    DesktopInput translator{input};
};

TEST_F(DesktopInputTest, TheMouseIsThePointerInScreenPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Step();
    // The middle of point (10, 20): pixels 21 across, 100 - 41 up.
    EXPECT_EQ(input.mousePosition(), (Vector2{21, 59}));
    Mouse(SDL_MOUSEBUTTONDOWN, 99, 0);
    Step();
    EXPECT_TRUE(input.IsPointerDown(Input::kMousePointerId));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.PointerPosition(Input::kMousePointerId), (Vector2{199, 99}));
    Mouse(SDL_MOUSEBUTTONUP, 0, 49);
    Step();
    EXPECT_FALSE(input.IsPointerDown(Input::kMousePointerId));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.PointerPosition(Input::kMousePointerId), (Vector2{1, 1}));
}

TEST_F(DesktopInputTest, TheOtherMouseButtonsAreKeys) {
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_MIDDLE);
    Step();
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetMouseButton(2));
    EXPECT_FALSE(input.IsPointerDown(Input::kMousePointerId)); // only the left button presses
    Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT);
    Step();
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_TRUE(input.GetMouseButton(2));
}

TEST_F(DesktopInputTest, EachWheelNotchIsAKeyPressedAndLetGoInOneFrame) {
    auto wheel = [&](int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.which = which;
        Send(e);
    };
    struct Case {
        int y;
        Uint32 direction;
        Uint32 which;
        bool up, down;
    };
    const Case cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 0, true, false},
        {-1, SDL_MOUSEWHEEL_NORMAL, 0, false, true},
        {3, SDL_MOUSEWHEEL_NORMAL, 0, true, false},
        {1, SDL_MOUSEWHEEL_FLIPPED, 0, false, true}, // "natural" scrolling turns the sign
        {0, SDL_MOUSEWHEEL_NORMAL, 0, false, false}, // a sideways scroll
        {1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        wheel(c.y, c.direction, c.which);
        Step();
        EXPECT_EQ(input.GetKeyDown("wheel up"), c.up);
        EXPECT_EQ(input.GetKeyUp("wheel up"), c.up);
        EXPECT_EQ(input.GetKeyDown("wheel down"), c.down);
        EXPECT_EQ(input.GetKeyUp("wheel down"), c.down);
        Step();
        EXPECT_FALSE(input.GetKey("wheel up")) << "never held past its frame";
        EXPECT_FALSE(input.GetKey("wheel down"));
    }
    // A notch in each of two frames is two presses.
    int presses = 0;
    for (int frame = 0; frame < 2; ++frame) {
        wheel(1);
        Step();
        presses += input.GetKeyDown("wheel up") ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
}

TEST_F(DesktopInputTest, FingersArePointersOfTheirOwnAndTheMouseSdlMakesOfThemIsLeftOut) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 1.0f, 0.0f);
    // SDL copies a finger onto the mouse as well: that copy must not press a second time.
    Mouse(SDL_MOUSEBUTTONDOWN, 25, 25, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 25, 25, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.PointerPosition(0), (Vector2{50, 50}));
    EXPECT_EQ(input.PointerPosition(1), (Vector2{200, 100}));
    EXPECT_FALSE(input.IsPointerDown(Input::kMousePointerId));
    EXPECT_FALSE(input.GetMouseButton(0));

    Finger(SDL_FINGERMOTION, 78, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    Step();
    EXPECT_EQ(input.PointerPosition(1), (Vector2{100, 50}));
    EXPECT_FALSE(input.IsPointerDown(0));
    // A new finger takes the lowest number free; the held one keeps its own.
    Finger(SDL_FINGERDOWN, 79, 0, 1);
    Step();
    EXPECT_EQ(input.PointerPosition(0), (Vector2{0, 0}));
    EXPECT_TRUE(input.IsPointerDown(1));
    // A finger that went up unseen, or moves without having gone down, is not made up.
    Finger(SDL_FINGERMOTION, 500, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 501, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(DesktopInputTest, KeysGoByTheEnginesNames) {
    // clang-format off
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_w, "w"}, {SDLK_a, "a"}, {SDLK_s, "s"}, {SDLK_d, "d"}, {SDLK_UP, "up"}, {SDLK_DOWN, "down"},
        {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"}, {SDLK_1, "1"}, {SDLK_9, "9"}, {SDLK_0, "0"}, {SDLK_g, "g"},
        {SDLK_z, "z"}, {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"},
        {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"}, {SDLK_BACKSPACE, "backspace"}, {SDLK_DELETE, "delete"},
        {SDLK_TAB, "tab"}, {SDLK_HOME, "home"}, {SDLK_END, "end"}, {SDLK_LSHIFT, "left shift"},
        {SDLK_LCTRL, "left ctrl"}, {SDLK_F1, "f1"}, {SDLK_F12, "f12"}, {SDLK_UNKNOWN, ""}};
    // clang-format on
    for (const auto& [key, name] : cases) EXPECT_EQ(DesktopInput::KeyName(key), name) << SDL_GetKeyName(key);

    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Step();
    EXPECT_TRUE(input.GetKeyDown("back")); // the device's back key
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Step();
    EXPECT_TRUE(input.GetKeyUp("escape"));
}

TEST_F(DesktopInputTest, HeldEditingKeysActAgainAndOtherKeysDoNot) {
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDLK_w);
    Step();
    EXPECT_TRUE(input.GetKeyDown("backspace"));
    EXPECT_TRUE(input.GetKeyDown("w"));
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    Key(SDL_KEYDOWN, SDLK_w, true);
    Step();
    EXPECT_TRUE(input.GetKeyDown("backspace"));
    EXPECT_FALSE(input.GetKeyDown("w"));
    EXPECT_TRUE(input.GetKey("w"));
    EXPECT_TRUE(input.GetKey("backspace"));
}

TEST_F(DesktopInputTest, TypedTextReachesTheInput) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "w\xc3\xb6");
    Send(e);
    std::strcpy(e.text.text, "\xe7\x8b\x99");
    Send(e);
    Step();
    EXPECT_EQ(input.inputString(), "w\xc3\xb6\xe7\x8b\x99");
}

TEST_F(DesktopInputTest, LosingTheFocusLetsGoOfEverythingHeld) {
    Key(SDL_KEYDOWN, SDLK_w);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Step();
    translator.ReleaseAll();
    Step();
    EXPECT_FALSE(input.GetKey("w"));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_FALSE(input.IsPointerDown(Input::kMousePointerId));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // The finger's number is free again.
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    Step();
    EXPECT_TRUE(input.IsPointerDown(0));
}

TEST_F(DesktopInputTest, TheMouseIsCapturedWhileTheGameLocksTheCursorAndTheWindowHasTheFocus) {
    FakeRelativeMode();
    translator.ApplyCursorLock(geometry);
    EXPECT_TRUE(asked.empty()); // nothing asked for, nothing switched
    input.SetCursorLocked(true);
    translator.ApplyCursorLock(geometry);
    translator.ApplyCursorLock(geometry); // once a frame: switched only when it changes
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_TRUE(translator.mouseCaptured());

    Window(SDL_WINDOWEVENT_FOCUS_LOST); // freed at once, though the game still asks
    EXPECT_FALSE(translator.mouseCaptured());
    translator.ApplyCursorLock(geometry);
    EXPECT_FALSE(translator.mouseCaptured());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(translator.mouseCaptured());
    input.SetCursorLocked(false); // a window opened over the mission
    translator.ApplyCursorLock(geometry);
    EXPECT_FALSE(translator.mouseCaptured());
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false}));

    // A system with no relative mode leaves the mouse a pointer.
    relativeWorks = false;
    input.SetCursorLocked(true);
    translator.ApplyCursorLock(geometry);
    EXPECT_FALSE(translator.mouseCaptured());
}

TEST_F(DesktopInputTest, ACapturedMouseTurnsIntoRelativeMotionInPixelsUpAndClicksInTheMiddle) {
    FakeRelativeMode();
    // Free, the mouse is a pointer and its motion is not relative motion.
    Motion(10, 20, 5, 5);
    Step();
    EXPECT_EQ(input.mousePosition(), (Vector2{21, 59}));
    EXPECT_EQ(input.mouseDelta(), Vector2());

    input.SetCursorLocked(true);
    translator.ApplyCursorLock(geometry);
    Motion(90, 3, 7, 4); // points right and down: pixels (2 a point) right and down, y up
    Motion(91, 3, -2, -1);
    Step();
    EXPECT_EQ(input.mouseDelta(), (Vector2{10, -6}));
    EXPECT_EQ(input.mousePosition(), (Vector2{100, 50})); // the window's middle, whatever SDL says
    Mouse(SDL_MOUSEBUTTONDOWN, 3, 3);
    Step();
    EXPECT_EQ(input.PointerPosition(Input::kMousePointerId), (Vector2{100, 50}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 3, 3);
    Step();
    EXPECT_EQ(input.mouseDelta(), Vector2());

    input.SetCursorLocked(false);
    translator.ApplyCursorLock(geometry);
    Motion(10, 20, 40, 0);
    Step();
    EXPECT_EQ(input.mouseDelta(), Vector2());
    EXPECT_EQ(input.mousePosition(), (Vector2{21, 59}));
}

TEST_F(DesktopInputTest, OtherEventsAreNotInput) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    EXPECT_FALSE(translator.Handle(e, geometry));
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(translator.Handle(e, geometry));
}

} // namespace
