#pragma once

#include <optional>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
class SoldierHealth;
} // namespace platform

namespace headless {

// A built-in player for the driver's `bot on`. It plays only through the on-screen touch
// controls, as fingers would: before every frame it queues pointer events through the engine's
// Input onto the look pad ("LookPad"), the fire button ("Attack") and the joystick
// ("WalkController"), and taps the scope button when the wielded weapon shows one. It turns the
// view towards the nearest soldier it can see (its head, its body, or deliberately wide of it),
// looks through the scope at soldiers far away, fires in taps once on target, and walks forward
// while sweeping the view when no soldier is in sight.
//
// It reads the scene only to see: the camera, the soldiers and what stands in the way. How far a
// drag turns the view is measured as it plays, not read from the game.
class Bot {
  public:
    enum class Aim { Head, Body, Miss };

    explicit Bot(platform::Engine& engine) : engine_(engine) {}
    ~Bot();

    void Start(Aim aim);
    // Lifts every finger (on the next frame).
    void Stop();
    bool active() const { return active_; }
    Aim aim() const { return aim_; }
    static std::optional<Aim> ParseAim(const std::string& word);

    // Looks at the scene and queues this frame's touches. Call before each engine step.
    void BeforeFrame();

  private:
    struct Finger {
        explicit Finger(int pointerId) : id(pointerId) {}
        int id;
        bool down = false;
        platform::Vector2 position; // screen pixels
        platform::Ref<platform::GameObject> control;
    };
    struct Target {
        platform::Ref<platform::GameObject> soldier;
        platform::Vector3 point;
        float tolerance = 0; // degrees within which a shot counts as on target
    };

    void Lift(Finger& finger);
    // Puts the finger down on the centre of the named control (true when it is there now).
    bool Press(Finger& finger, const char* controlName);
    void MoveBy(Finger& finger, platform::Vector2 pixels);
    std::optional<Target> FindTarget(const platform::Camera& camera);
    bool Visible(const platform::Camera& camera, const platform::SoldierHealth& soldier, platform::Vector3 point) const;
    // Yaw (right) and pitch (up) in degrees from the camera's view to the point.
    static platform::Vector2 AngleTo(const platform::Camera& camera, platform::Vector3 point);
    void Look(const platform::Camera& camera, platform::Vector2 degrees);
    void Fire(bool onTarget);
    void Walk(bool walking);
    // Taps the scope's button to zoom in (wanted) or out, when the button is there and the
    // scope is not already as wanted; a tap takes two frames.
    void Scope(bool wanted);

    platform::Engine& engine_;
    bool active_ = false;
    Aim aim_ = Aim::Head;
    Finger look_{101}; // pointer ids well above the driver's own fingers
    Finger fire_{102};
    Finger walk_{103};
    Finger tap_{104};                               // quick taps on buttons (the scope)
    int tapCooldown_ = 0;                           // frames before the next tap
    int fireFrames_ = 0;                            // frames the fire finger has been down or up in this tap
    platform::Vector2 degreesPerPixel_{0.2f, 0.2f}; // measured turn of a drag
    platform::Vector2 lastDrag_;                    // pixels dragged in the last frame
    std::optional<platform::Vector2> lastView_;     // yaw and pitch of the camera last frame
    int searchFrames_ = 0;
};

} // namespace headless
