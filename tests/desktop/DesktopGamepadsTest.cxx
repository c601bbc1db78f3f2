// SDL's game controller events as the engine's pad keys and axes, fed through the desktop
// input layer with a stand-in for the devices: plugging in and out, buttons, triggers past
// half, sticks with y up, two pads at once, and the focus lost.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/DesktopInput.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;
using desktop::DesktopGamepads;
using desktop::DesktopInput;
using desktop::GamepadDevices;

namespace {

// Opens device index n as instance id 100 + n, unless told it cannot; remembers what is open.
class FakeDevices : public GamepadDevices {
public:
    // Keeps a reference to the test's own set, so the test can still see what is open after
    // handing the devices over to the translator.
    explicit FakeDevices(std::set<SDL_JoystickID>& open) : open_(open) {}
    std::optional<SDL_JoystickID> Open(int deviceIndex) override {
        // A negative index plays the part of a device that cannot be opened.
        if (deviceIndex < 0) return std::nullopt;
        const SDL_JoystickID id = 100 + deviceIndex;
        open_.insert(id);
        return id;
    }
    // Erasing an id that is not in the set does nothing.
    void Close(SDL_JoystickID id) override { open_.erase(id); }

private:
    std::set<SDL_JoystickID>& open_;
};

class DesktopGamepadsTest : public ::testing::Test {
protected:
    // Each event sent must be reported as handled, even one that has no effect, such as a late
    // press from a removed pad. The geometry can stay empty because pad events carry no screen
    // position.
    void Send(const SDL_Event& e) { EXPECT_TRUE(translator.Handle(e, DesktopInput::Geometry{})); }
    // SDL gives the field two meanings: a device index when a pad is added, an instance id when it
    // is removed. The first pad is therefore added as 0 and removed as 100.
    void Device(Uint32 type, Sint32 which) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.cdevice.which = which;
        Send(e);
    }
    void Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
        SDL_Event e;
        SDL_zero(e);
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        Send(e);
    }
    // Sticks run from -32768 to 32767, triggers from 0 to 32767.
    void Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        Send(e);
    }
    // The tests send their events first and then step one frame before asking the input; the key
    // down and key up answers are about that frame.
    void Step() { testing_support::StepFrames(engine, 1); }

    testing_support::TempFolder data;
    // Members are built in the order they are declared, and the order matters here: the engine
    // needs the data folder, the input comes from the engine, and the translator takes both the
    // input and the set of open pads.
    Engine engine{Engine::Options{data.root(), 1}};
    Input& input = engine.Get<Input>();
    std::set<SDL_JoystickID> open;
    DesktopInput translator{input, std::make_unique<FakeDevices>(open)};
};

// The ids follow from the fake devices, which add 100 to the device index.
constexpr SDL_JoystickID kPad0 = 100; // device index 0
constexpr SDL_JoystickID kPad1 = 101;

TEST_F(DesktopGamepadsTest, ButtonsAreTheEnginesPadKeys) {
    // clang-format off
    const std::pair<SDL_GameControllerButton, const char*> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "pad a"}, {SDL_CONTROLLER_BUTTON_B, "pad b"}, {SDL_CONTROLLER_BUTTON_X, "pad x"},
        {SDL_CONTROLLER_BUTTON_Y, "pad y"}, {SDL_CONTROLLER_BUTTON_START, "pad start"},
        {SDL_CONTROLLER_BUTTON_BACK, "pad back"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "pad leftshoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "pad rightshoulder"}, {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad dpup"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad dpdown"}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad dpleft"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad dpright"}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, "pad leftstick"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "pad rightstick"}, {SDL_CONTROLLER_BUTTON_INVALID, ""}};
    // clang-format on
    for (const auto& [button, name] : cases) EXPECT_EQ(DesktopGamepads::ButtonKey(button), name);

    // The pad has to be added before its buttons count, since events are matched to opened pads by
    // instance id.
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    Button(kPad0, SDL_CONTROLLER_BUTTON_A, true);
    Step();
    EXPECT_TRUE(input.padConnected());
    EXPECT_TRUE(input.GetKeyDown("pad a"));
    Button(kPad0, SDL_CONTROLLER_BUTTON_A, false);
    Step();
    EXPECT_TRUE(input.GetKeyUp("pad a"));
    // A pad that was never opened (or could not be) presses nothing.
    Button(kPad1, SDL_CONTROLLER_BUTTON_A, true);
    // The fake refuses this index, yet the event still counts as handled and no key may come of
    // it.
    Device(SDL_CONTROLLERDEVICEADDED, -1);
    Step();
    EXPECT_FALSE(input.GetKey("pad a"));
}

TEST_F(DesktopGamepadsTest, TriggersAreKeysHeldPastHalf) {
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    const struct {
        Sint16 value;
        bool held;
    } pulls[] = {{0, false}, {16000, false}, {16385, true}, {32767, true}, {20000, true}, {16384, false}, {0, false}};
    // The values climb and then fall across the threshold. 16385 holds the key and 16384 lets it
    // go, so the key is held only above 16384, and 20000 on the way back still holds it.
    for (const auto& p : pulls) {
        Axis(kPad0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, p.value);
        Step();
        EXPECT_EQ(input.GetKey("pad righttrigger"), p.held) << p.value;
        // Pulling one trigger must not move the other one's key.
        EXPECT_FALSE(input.GetKey("pad lefttrigger"));
    }
    Axis(kPad0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    Step();
    EXPECT_TRUE(input.GetKeyDown("pad lefttrigger"));
    EXPECT_EQ(input.GetPadAxis("leftx"), 0); // a trigger is not a stick
}

TEST_F(DesktopGamepadsTest, SticksAreAxesWithYUp) {
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    Axis(kPad0, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The negative side reaches one step further than the positive one: -32768 / 32767 would give
    // about 1.00003 once turned round, which the comparison below rejects. A full push has to come
    // out as 1.
    Axis(kPad0, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away: up
    Axis(kPad0, SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    Axis(kPad0, SDL_CONTROLLER_AXIS_RIGHTY, 8192); // pulled back: down
    Step();
    EXPECT_FLOAT_EQ(input.GetPadAxis("leftx"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetPadAxis("lefty"), 1.0f);
    // -16384 is -0.50002 when divided by 32767 and -0.5 when divided by 32768; the tolerance
    // accepts either.
    EXPECT_NEAR(input.GetPadAxis("rightx"), -0.5f, 1e-4f);
    EXPECT_NEAR(input.GetPadAxis("righty"), -0.25f, 1e-4f);
}

TEST_F(DesktopGamepadsTest, APadPulledOutMidPressLetsGoAndCentres) {
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    Button(kPad0, SDL_CONTROLLER_BUTTON_X, true);
    Axis(kPad0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Axis(kPad0, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Step();
    ASSERT_TRUE(input.GetKey("pad righttrigger"));
    EXPECT_EQ(open, std::set<SDL_JoystickID>{kPad0});

    // No button or axis event follows the removal, so the releases and the centred stick checked
    // below have to come from the translator itself.
    Device(SDL_CONTROLLERDEVICEREMOVED, kPad0);
    Step();
    EXPECT_TRUE(open.empty());
    EXPECT_FALSE(input.padConnected());
    EXPECT_TRUE(input.GetKeyUp("pad x"));
    EXPECT_TRUE(input.GetKeyUp("pad righttrigger"));
    EXPECT_EQ(input.GetPadAxis("rightx"), 0);
    // Its late events, and a second removal, change nothing.
    Button(kPad0, SDL_CONTROLLER_BUTTON_X, true);
    Device(SDL_CONTROLLERDEVICEREMOVED, kPad0);
    Step();
    EXPECT_FALSE(input.GetKey("pad x"));

    // Plugged back in, it plays again.
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    // The fake gives the pad the same id as before, so this also shows that nothing kept from the
    // first connection blocks a new press.
    Button(kPad0, SDL_CONTROLLER_BUTTON_X, true);
    Step();
    EXPECT_TRUE(input.padConnected());
    EXPECT_TRUE(input.GetKeyDown("pad x"));
}

TEST_F(DesktopGamepadsTest, TwoPadsHoldAKeyTogetherAndTheFurthestStickCounts) {
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    Device(SDL_CONTROLLERDEVICEADDED, 1);
    Button(kPad0, SDL_CONTROLLER_BUTTON_A, true);
    Button(kPad1, SDL_CONTROLLER_BUTTON_A, true);
    Axis(kPad0, SDL_CONTROLLER_AXIS_LEFTX, 8000);
    Axis(kPad1, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    Step();
    // The value furthest from the centre wins, with its sign: -20000 gives about -0.61. Adding the
    // two sticks would give about -0.37 instead.
    EXPECT_NEAR(input.GetPadAxis("leftx"), -20000.0f / 32767, 1e-4f);
    Button(kPad0, SDL_CONTROLLER_BUTTON_A, false);
    Step();
    EXPECT_TRUE(input.GetKey("pad a")); // the other pad still holds it
    // The second pad goes: its key goes up, the first pad's stick is the stick, a pad is left.
    Device(SDL_CONTROLLERDEVICEREMOVED, kPad1);
    Step();
    // The first pad let go earlier, so the second was the last one holding the key and its removal
    // releases it.
    EXPECT_TRUE(input.GetKeyUp("pad a"));
    // No new axis event was sent for the first pad; its last value, 8000, is remembered and counts
    // again, giving about 0.244.
    EXPECT_NEAR(input.GetPadAxis("leftx"), 8000.0f / 32767, 1e-4f);
    EXPECT_TRUE(input.padConnected());
    EXPECT_EQ(open, std::set<SDL_JoystickID>{kPad0});
}

TEST_F(DesktopGamepadsTest, LosingTheFocusLetsGoOfThePadsButKeepsThemOpen) {
    Device(SDL_CONTROLLERDEVICEADDED, 0);
    Button(kPad0, SDL_CONTROLLER_BUTTON_START, true);
    Axis(kPad0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Step();
    // Called directly, with no button or axis event before it, so the release has to cover what
    // the pads were holding.
    translator.ReleaseAll();
    Step();
    EXPECT_TRUE(input.GetKeyUp("pad start"));
    EXPECT_EQ(input.GetPadAxis("lefty"), 0);
    EXPECT_TRUE(input.padConnected());
    // Sent without adding the pad again: it works only because the pad stayed open under its id.
    Button(kPad0, SDL_CONTROLLER_BUTTON_START, true);
    Step();
    // A new key down, not just a held key, shows that the earlier press was really ended.
    EXPECT_TRUE(input.GetKeyDown("pad start"));
}

} // namespace
