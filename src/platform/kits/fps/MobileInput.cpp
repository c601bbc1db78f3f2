#include "platform/kits/fps/MobileInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/Zoom.h"
#include "platform/object/Fields.h"

namespace platform {

void MobileInput::Load(Fields& f) {
    f.Get("gameplayInput", gameplayInput_);
    f.Get("lookSensitivity", lookSensitivity);
    f.Get("useKeyboard", useKeyboard);
    f.Get("attackButton", attackButton);
    f.Get("reloadButton", reloadButton);
    f.Get("zoomButton", zoomButton);
    f.Get("attackKey", attackKey);
    f.Get("reloadKey", reloadKey);
    f.Get("zoomKey", zoomKey);
    if (!std::isfinite(lookSensitivity.x) || !std::isfinite(lookSensitivity.y)) {
        f.Fail("lookSensitivity", "expected two numbers");
    }
}

PlayerEventHub* MobileInput::player() const {
    if (auto* hub = GetComponent<PlayerEventHub>()) return hub;
    return gameObject().GetComponentInParent<PlayerEventHub>();
}

PlayerController* MobileInput::controller() const { return GetComponent<PlayerController>(); }

void MobileInput::SetGameplayInput(bool enabled) {
    gameplayInput_ = enabled;
    if (!enabled) Still();
}

float MobileInput::KeyAxis(const std::string& axis) const {
    if (!useKeyboard) return 0;
    const Input* input = engine().Find<Input>();
    if (!input) return 0;
    auto held = [input](const char* a, const char* b) { return input->GetKey(a) || input->GetKey(b); };
    if (axis == kHorizontal) return (held("d", "right") ? 1.0f : 0.0f) - (held("a", "left") ? 1.0f : 0.0f);
    if (axis == kVertical) return (held("w", "up") ? 1.0f : 0.0f) - (held("s", "down") ? 1.0f : 0.0f);
    return 0;
}

float MobileInput::GetMoveAxis(const std::string& axis) const { return moveAxisSource.Get(axis) + KeyAxis(axis); }

float MobileInput::GetLookAxis(const std::string& axis) const { return lookAxisSource.Get(axis); }

bool MobileInput::GetButton(const std::string& button) const {
    if (button.empty()) return false;
    if (buttonSource.Get(button)) return true;
    if (const TouchControls* touch = engine().Find<TouchControls>(); touch && touch->GetButton(button)) return true;
    if (!useKeyboard) return false;
    const Input* input = engine().Find<Input>();
    if (!input) return false;
    const std::string* key = button == attackButton   ? &attackKey
                             : button == reloadButton ? &reloadKey
                             : button == zoomButton   ? &zoomKey
                                                      : nullptr;
    return key && !key->empty() && input->GetKey(*key);
}

void MobileInput::Still() {
    move_ = {};
    look_ = {};
    if (PlayerController* c = controller()) c->SetMoveInput({});
    ReleaseAttack();
    attackHeld_ = reloadHeld_ = zoomHeld_ = false;
}

void MobileInput::ReleaseAttack() {
    if (!attackStartedHere_) return;
    attackStartedHere_ = false;
    if (PlayerEventHub* hub = player()) hub->attack.TryStop();
}

void MobileInput::Poll() {
    const int frame = engine().time().frameCount;
    if (frame == polledFrame_) return;
    polledFrame_ = frame;

    PlayerEventHub* hub = player();
    if (!gameplayInput_ || (hub && hub->dead.isActive())) {
        Still();
        return;
    }

    const Vector2 axes{GetMoveAxis(kHorizontal), GetMoveAxis(kVertical)};
    move_ = axes.magnitude() > 1 ? axes.normalized() : axes;
    float scale = 1;
    if (const Zoom* zoom = gameObject().GetComponentInChildren<Zoom>()) scale = zoom->lookScale();
    look_ = {GetLookAxis(kLookX) * lookSensitivity.x * scale, GetLookAxis(kLookY) * lookSensitivity.y * scale};
    if (PlayerController* c = controller()) {
        c->SetMoveInput(move_);
        if (look_.x != 0 || look_.y != 0) c->Look(look_.x, look_.y);
    }
    if (!hub) return;

    const bool attack = GetButton(attackButton);
    if (attack) {
        if (!hub->attack.isActive() && hub->attack.TryStart()) attackStartedHere_ = true;
    } else if (attackHeld_) {
        ReleaseAttack();
    }
    if (!hub->attack.isActive()) attackStartedHere_ = false;
    attackHeld_ = attack;

    const bool reload = GetButton(reloadButton);
    if (reload && !reloadHeld_) hub->AutoReload();
    reloadHeld_ = reload;

    const bool zoom = GetButton(zoomButton);
    if (zoom && !zoomHeld_) {
        if (hub->zoom.isActive()) {
            hub->zoom.TryStop();
        } else {
            hub->zoom.TryStart();
        }
    }
    zoomHeld_ = zoom;
}

void MobileInput::Update() { Poll(); }

void MobileInput::OnDisable() { Still(); }

} // namespace platform
