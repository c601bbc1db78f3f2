#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class PlayerController;
class PlayerEventHub;
class Zoom;

// The player's input: turns the axes and buttons of this frame into walking, looking and the
// hub's activities. It sits on the player's root object next to the PlayerController.
//
// Axes are asked by name from replaceable sources, chains of callbacks that the game (touch
// controls), a bot or a test add to and remove from: moveAxisSource for "Horizontal" and
// "Vertical", lookAxisSource for "Mouse X" and "Mouse Y" (look deltas of this frame, turned
// into degrees by lookSensitivity and, through a scope, by the zoom's look scale). Buttons come
// from buttonSource, the touch controls of the same name (TouchControls::GetButton) and, with
// useKeyboard, keys; with useKeyboard the keys W A S D and the arrows drive the movement axes
// too. Every source adds up.
//
// Once a frame (Poll, from the controller's Update or its own, whichever runs first): with
// gameplay input on and the player alive, the move axes go to the controller and the look
// turns it; holding the attack button tries to start the attack activity (each frame until it
// starts) and letting go stops the attack it started; pressing the reload button tries the
// auto-reload attempt, pressing the zoom button tries to start or stop the zoom. With gameplay
// input off (or the player dead) nothing moves and an attack the input started is stopped.
//
// Data: "gameplayInput" (true), "lookSensitivity" ([0.2, 0.2]), "useKeyboard" (true),
// "attackButton" ("Attack"), "reloadButton" ("Reload"), "zoomButton" ("Zoom"),
// "attackKey" ("f"), "reloadKey" ("r"), "zoomKey" ("z").
class MobileInput : public Component {
public:
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kLookX = "Mouse X";
    static constexpr const char* kLookY = "Mouse Y";

    // --- data
    Vector2 lookSensitivity{0.2f, 0.2f}; // degrees per unit of look axis, x and y
    bool useKeyboard = true;
    std::string attackButton = "Attack";
    std::string reloadButton = "Reload";
    std::string zoomButton = "Zoom";
    std::string attackKey = "f";
    std::string reloadKey = "r";
    std::string zoomKey = "z";

    // --- sources
    AxisSource moveAxisSource;
    AxisSource lookAxisSource;
    ButtonSource buttonSource;

    // --- the gameplay switch
    bool gameplayInput() const { return gameplayInput_; }
    void SetGameplayInput(bool enabled);

    // --- the player
    PlayerEventHub* player() const;
    PlayerController* controller() const;

    // --- this frame's input
    float GetMoveAxis(const std::string& axis) const;
    float GetLookAxis(const std::string& axis) const;
    bool GetButton(const std::string& button) const;
    // The move axes and the look (degrees right and up) the last Poll applied.
    Vector2 move() const { return move_; }
    Vector2 look() const { return look_; }
    // Reads this frame's input and applies it; later calls in the same frame do nothing.
    void Poll();

    void Load(Fields& fields) override;
    void Update() override;
    void OnDisable() override;

private:
    float KeyAxis(const std::string& axis) const;
    void ReleaseAttack();
    void Still();

    bool gameplayInput_ = true;
    int polledFrame_ = -1;
    Vector2 move_;
    Vector2 look_;
    bool attackHeld_ = false;
    bool attackStartedHere_ = false;
    bool reloadHeld_ = false;
    bool zoomHeld_ = false;
};

} // namespace platform
