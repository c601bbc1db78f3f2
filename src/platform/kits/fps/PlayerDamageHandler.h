#pragma once

#include <functional>

#include "platform/kits/fps/PlayerEventParts.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class PlayerEventHub;

// The player's health. Damage lowers it, tells the onDamaged listeners (the HUD's hurt flash)
// and, when health reaches 0, asks the revival hook whether the player comes back; without a
// hook, or when the answer is no, the player dies: the hub's `dead` activity starts.
//
// While a revival answer is pending the player is neither dead nor hurt further (damage is
// ignored). A yes with health still at 0 or below brings health back to maxHealth, so a revived
// player can always die again. Each answer is used once; a late or second answer is ignored.
//
// Data: "currentHealth" (default 100), "maxHealth" (default 100).
class PlayerDamageHandler : public Component {
public:
    // Given a continuation to call, once, with whether the player is revived.
    using RevivalDecision = std::function<void(std::function<void(bool revived)>)>;

    // --- data
    float maxHealth = 100;

    // --- health
    float currentHealth() const { return currentHealth_; }
    // Sets health directly (a revival, a med kit); kept within 0 and maxHealth.
    void SetCurrentHealth(float health);
    // Takes `damage` (negative or not finite: ignored). Nothing once dead or while a revival
    // answer is pending.
    void Damage(float damage);
    bool isDead() const;
    bool isRevivalPending() const { return revivalPending_; }
    // Starts the hub's dead activity (also used when a revival is declined).
    void Die();

    // --- hooks
    CallbackList<float /*damage*/> onDamaged;
    RevivalDecision revivalDecision; // consulted when health reaches 0; empty: death is immediate

    // The hub on this object or above it (nullptr when there is none).
    PlayerEventHub* eventHub() const { return hub_.get(); }

    void Load(Fields& fields) override;
    void Awake() override;

private:
    void OnRevivalAnswer(unsigned long long decision, bool revived);
    void Mirror();

    float currentHealth_ = 100;
    bool revivalPending_ = false;
    bool diedWithoutHub_ = false;
    unsigned long long decision_ = 0; // number of the pending revival question
    Ref<PlayerEventHub> hub_;
};

} // namespace platform
