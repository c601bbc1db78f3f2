#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Vector3.h"

namespace platform {

// One pointer event as a front end reports it. Positions are screen pixels from the bottom-left
// corner, y up.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Move;
    int pointerId = 0;
    Vector2 position;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen during this frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the last frame
    Vector2 pressPosition; // where it went down
    TouchPhase phase = TouchPhase::Began;
};

// Pointer, key and text input. Front ends queue what the devices report at any time; the
// events take effect together at the start of the next frame (FramePhase::InputEvents), and the
// game reads the frame's state during that frame.
//
// Pointers: fingers have ids 0 and up; the desktop mouse is kMousePointerId, whose left button
// is also the key "mouse 0". Moves of the mouse with no button down still count (hovering).
//
// Relative mouse motion (what a captured mouse reports, whether or not its pointer moves) is
// summed over the frame: mouseDelta, in pixels, x right and y up. The cursor lock is the game's
// wish to capture the mouse for looking around; a front end with a mouse applies it (hidden
// cursor, relative motion) while its window has the focus, and ignores it otherwise.
//
// Keys are named in lower case: "a" to "z", "0" to "9", "up", "down", "left", "right",
// "space", "return", "backspace", "delete", "tab", "home", "end", "escape", "left shift",
// "left ctrl", "mouse 0", "mouse 1", "mouse 2", "f1" to "f12", and "wheel up" and "wheel down"
// (a notch of the mouse wheel goes down and up within one frame). The device's back key is
// "escape"; "back" is another name for it (and "enter" for "return").
//
// Gamepads: their buttons are keys too, "pad a", "pad b", "pad x", "pad y", "pad start",
// "pad back", "pad leftshoulder", "pad rightshoulder", "pad dpup", "pad dpdown", "pad dpleft",
// "pad dpright", "pad leftstick", "pad rightstick", and the triggers "pad lefttrigger" and
// "pad righttrigger" (held while pulled past half). The sticks are the axes "leftx", "lefty",
// "rightx" and "righty" in -1..1, y up, as the device reports them (no dead zone here: the
// game knows what its turning wants). When the last pad is disconnected, every pad key goes up
// and every axis goes to 0 (a pad pulled out mid-press hears nothing more).
class Input : public EngineSystem {
public:
    static constexpr int kMousePointerId = -1;

    explicit Input(Engine& engine) : EngineSystem(engine, {FramePhase::InputEvents}) {}

    // --- queued by front ends (and the driver)
    void QueuePointerDown(int pointerId, Vector2 position);
    void QueuePointerMove(int pointerId, Vector2 position);
    void QueuePointerUp(int pointerId, Vector2 position);
    // The system took the pointer away (a call came in): no click.
    void QueuePointerCancel(int pointerId);
    void QueueKeyDown(std::string_view key);
    void QueueKeyUp(std::string_view key);
    // Text typed on a keyboard (UTF-8), for the focused text input.
    void QueueText(std::string_view utf8);
    // A stick's position (clamped to -1..1; not a number counts as 0); it holds until the next.
    void QueuePadAxis(std::string_view axis, float value);
    // Whether any gamepad is connected now (keys and axes queued with none connected still count:
    // the driver and tests play pads that way).
    void QueuePadConnected(bool connected);
    // Relative motion of the mouse in pixels, x right and y up; motions add up until the frame.
    void QueueMouseMotion(Vector2 delta);

    // --- keys during this frame
    bool GetKeyDown(std::string_view key) const; // went down this frame
    bool GetKey(std::string_view key) const;     // is held (or went down and up this frame)
    bool GetKeyUp(std::string_view key) const;   // went up this frame
    bool anyKey() const { return !held_.empty() || !down_.empty(); }
    bool anyKeyDown() const { return !down_.empty(); }
    // The keys that went down this frame, by name (a controls screen waiting for one).
    const std::set<std::string, std::less<>>& keysDown() const { return down_; }
    // The menus' back key went down this frame: the device's back key ("escape") or a gamepad's B.
    bool GetBackKeyDown() const { return GetKeyDown("escape") || GetKeyDown("pad b"); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
    bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
    // Text typed since the last frame.
    const std::string& inputString() const { return text_; }

    // --- gamepads during this frame
    // A stick axis ("leftx", "lefty", "rightx", "righty"); 0 for one never reported.
    float GetPadAxis(std::string_view axis) const;
    bool padConnected() const { return padConnected_; }
    static bool IsPadKey(std::string_view key) { return key.starts_with("pad "); }

    // --- pointers during this frame
    // The fingers down this frame, and those lifted this frame (phase Ended or Canceled).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mousePosition() const { return mousePosition_; }
    bool IsPointerDown(int pointerId) const;
    std::optional<Vector2> PointerPosition(int pointerId) const;
    // This frame's pointer events in the order they came; the UI event system dispatches them.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    // The relative mouse motion queued since the last frame, summed.
    Vector2 mouseDelta() const { return mouseDelta_; }

    // --- the cursor lock (set by the game, applied by the front end)
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    // The canonical name of a key ("Back" -> "escape").
    static std::string KeyName(std::string_view key);

    void RunPhase(FramePhase phase) override;

private:
    struct KeyEvent {
        std::string key;
        bool down;
    };
    struct PadAxisEvent {
        std::string axis;
        float value;
    };
    struct Pointer {
        int id;
        Vector2 position;
        Vector2 lastFramePosition;
        Vector2 pressPosition;
        bool pressed;
        bool begunThisFrame;
        bool movedThisFrame;
    };
    static std::string MouseKey(int button) { return "mouse " + std::to_string(button); }
    Pointer* FindPointer(int id);
    const Pointer* FindPointer(int id) const;
    void ApplyPointer(const PointerEvent& e, std::vector<Touch>& ended);
    void ApplyPads();

    std::vector<PointerEvent> queuedPointers_;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PadAxisEvent> queuedPadAxes_;
    std::optional<bool> queuedPadConnected_;
    std::string queuedText_;
    Vector2 queuedMotion_;

    std::vector<PointerEvent> frameEvents_;
    std::vector<Pointer> pointers_;
    std::vector<Touch> touches_;
    std::set<std::string, std::less<>> held_, down_, up_;
    std::string text_;
    Vector2 mousePosition_;
    std::map<std::string, float, std::less<>> padAxes_;
    bool padConnected_ = false;
    Vector2 mouseDelta_;
    bool cursorLocked_ = false;
};

} // namespace platform
