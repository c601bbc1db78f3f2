#include "platform/kits/fps/PlayerDamageHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/object/Fields.h"

namespace platform {

void PlayerDamageHandler::Load(Fields& f) {
    f.GetAbove("maxHealth", maxHealth, 0);
    f.Get("currentHealth", currentHealth_);
    if (!std::isfinite(currentHealth_)) f.Fail("currentHealth", "must be a number");
    currentHealth_ = std::clamp(currentHealth_, 0.0f, maxHealth);
}

void PlayerDamageHandler::Awake() {
    hub_ = GetComponent<PlayerEventHub>();
    if (!hub_) hub_ = gameObject().GetComponentInParent<PlayerEventHub>();
    if (!hub_) hub_ = gameObject().GetComponentInChildren<PlayerEventHub>(true);
    Mirror();
}

void PlayerDamageHandler::Mirror() {
    if (PlayerEventHub* hub = hub_.get()) hub->health.Set(currentHealth_);
}

bool PlayerDamageHandler::isDead() const {
    if (PlayerEventHub* hub = hub_.get()) return hub->dead.isActive();
    return diedWithoutHub_;
}

void PlayerDamageHandler::SetCurrentHealth(float health) {
    if (!std::isfinite(health)) return;
    currentHealth_ = std::clamp(health, 0.0f, maxHealth);
    Mirror();
}

void PlayerDamageHandler::Damage(float damage) {
    if (!std::isfinite(damage) || damage < 0) return;
    if (isDead() || revivalPending_) return;
    currentHealth_ = std::max(0.0f, currentHealth_ - damage);
    Mirror();
    onDamaged(damage);
    if (currentHealth_ > 0 || isDead() || revivalPending_) return;
    if (!revivalDecision) {
        Die();
        return;
    }
    revivalPending_ = true;
    const unsigned long long decision = ++decision_;
    Ref<PlayerDamageHandler> self(this);
    revivalDecision([self, decision](bool revived) {
        if (PlayerDamageHandler* h = self.get()) h->OnRevivalAnswer(decision, revived);
    });
}

void PlayerDamageHandler::OnRevivalAnswer(unsigned long long decision, bool revived) {
    if (!revivalPending_ || decision != decision_) return;
    revivalPending_ = false;
    if (!revived) {
        Die();
        return;
    }
    if (currentHealth_ <= 0) SetCurrentHealth(maxHealth);
}

void PlayerDamageHandler::Die() {
    revivalPending_ = false;
    if (PlayerEventHub* hub = hub_.get()) {
        hub->dead.ForceStart();
    } else {
        diedWithoutHub_ = true;
    }
}

} // namespace platform
