#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/host/BotRoute.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Collider;
class Engine;
class GameObject;
class SoldierHealth;
class Text;
} // namespace platform

namespace host {

// A built-in player for the driver's `bot on`. It plays only through the on-screen controls, as
// fingers would: before every frame it queues pointer events through the engine's Input onto the
// look pad ("LookPad"), the fire button ("Attack"), the joystick ("WalkController"), the scope
// button and the weapon choice. It turns the view towards the nearest soldier it can see (its
// head, its body, or deliberately wide of it), looks through the scope when the weapon has one,
// fires in taps once on target, and otherwise walks towards the soldiers along the ground they
// walk on, firing a shot now and then to draw them out. It fights with the best weapon that still has ammunition,
// chosen from the HUD's weapon choice panel by the names it reads there.
//
// It reads the scene only to see and to know where the fight is: the camera, the soldiers, what
// stands in the way and the walkable ground. How far a drag turns the view is measured as it
// plays, not read from the game.
class Bot {
public:
    enum class Aim { Head, Body, Miss };

    explicit Bot(platform::Engine& engine);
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
    // What the HUD says of the weapon in hand.
    struct WeaponReading {
        std::string name;
        int loaded = 0;
        int reserve = 0;
        bool empty() const { return loaded == 0 && reserve == 0; }
    };

    // A soldier seen in the scene, with the part aimed at once found (kept while it stays active).
    struct Soldier {
        platform::Ref<platform::SoldierHealth> health;
        platform::Ref<const platform::Collider> part;
    };

    // Objects looked up by name, kept until they go away.
    platform::GameObject* Control(platform::Ref<platform::GameObject>& cache, const char* name);
    // The main camera, kept while it stays the active main camera.
    const platform::Camera* MainCamera();
    void RefreshSoldiers();
    const platform::Collider* AimedPart(Soldier& soldier) const;

    void Lift(Finger& finger);
    // Puts the finger down on the centre of the control (true when it was already there).
    bool Press(Finger& finger, platform::GameObject* control);
    void MoveBy(Finger& finger, platform::Vector2 pixels);
    void Tap(platform::GameObject* control, int cooldownFrames);

    std::optional<Target> FindTarget(const platform::Camera& camera);
    bool Visible(const platform::Camera& camera, const platform::SoldierHealth& soldier, platform::Vector3 point) const;
    // Yaw (right) and pitch (up) in degrees from the camera's view to the point.
    static platform::Vector2 AngleTo(const platform::Camera& camera, platform::Vector3 point);
    void MeasureTurn(platform::Vector2 view, bool scoped);

    void Look(platform::Vector2 degrees);
    void Fire(bool onTarget);
    // Pushes the joystick: x right, y forward, each from -1 to 1; (0, 0) lets it go.
    void Walk(platform::Vector2 push);
    // Taps the scope's button to zoom in (wanted) or out, when the button is there and the
    // scope is not already as wanted.
    void Scope(bool wanted);
    // Whether the weapon in hand has a scope (its button is shown).
    bool HasScope();
    // Whether the view is through the scope (its overlay is shown).
    bool Scoped();
    // Switches to the best weapon with ammunition through the weapon choice panel. True while
    // it is busy with the panel (the bot then neither looks nor fires).
    bool ChooseWeapon();
    std::optional<WeaponReading> ReadWeapon();
    platform::GameObject* ChoiceItem(const std::string& weaponName);
    // Walks towards the nearest soldier when none is in sight.
    void Hunt(const platform::Camera& camera, platform::Vector2 view);

    platform::Engine& engine_;
    bool active_ = false;
    Aim aim_ = Aim::Head;
    Finger look_{101}; // pointer ids well above the driver's own fingers
    Finger fire_{102};
    Finger walk_{103};
    Finger tap_{104}; // quick taps on buttons
    int tapCooldown_ = 0;
    int fireFrames_ = 0; // frames the fire finger has been down or up in this tap
    // Measured turn of a drag, without and with the scope (which turns the view slower).
    std::array<platform::Vector2, 2> degreesPerPixel_{platform::Vector2{0.2f, 0.2f}, platform::Vector2{0.2f, 0.2f}};
    bool scoped_ = false;                       // looking through the scope as the last turn was measured
    int settleFrames_ = 0;                      // frames until the view is steady again after a shot or a zoom
    platform::Vector2 lastDrag_;                // pixels dragged in the last frame
    std::optional<platform::Vector2> lastView_; // yaw and pitch of the camera last frame
    int frame_ = 0;

    platform::Ref<platform::GameObject> lookPad_, attack_, joystick_, zoomButton_, scopeOverlay_, player_;
    platform::Ref<platform::GameObject> gamePlane_, hudWeaponName_, hudAmmo_, changeWeapon_, choicePanel_;
    std::vector<Soldier> soldiers_;
    platform::Ref<platform::Camera> camera_;
    // The HUD's ammunition text last read, and its counts: it changes only with a shot or a reload.
    std::string ammoText_;
    std::optional<std::pair<int, int>> ammoCounts_;
    platform::Ref<platform::GameObject> held_; // the soldier aimed at last frame

    std::set<std::string> emptyWeapons_; // seen with no ammunition (or not offered)
    int choiceAttempts_ = 0;             // taps on the wanted weapon that did not wield it
    int sidestepFrames_ = 0;             // frames left stepping aside to get unstuck
    int quietFrames_ = 0;                // frames since a soldier was last in sight
    int unseenFrames_ = 0;               // the same, for the scope
    bool scopeWanted_ = false;           // zoomed in on a target, or about to be
    BotRoute route_;
};

} // namespace host
