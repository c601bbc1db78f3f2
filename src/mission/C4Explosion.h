#pragma once

#include "mission/ExplosionSequence.h"
#include "mission/GameState.h"

namespace platform {
class AudioSource;
}

namespace game {

// A timed charge: ticks for c4StayTime after it is planted, then explodes (the player within
// Radius takes 10 and a camera shake of 0.5, soldiers 100) and is destroyed. The end of the
// mission defuses it for good.
//
// Data: the explosion's fields and "c4StayTime" (5 s).
class C4Explosion : public ExplosionSequence {
public:
    static constexpr float kPlayerDamage = 10;
    static constexpr float kPlayerShake = 0.5f;
    static constexpr const char* kMinimapMarkerName = "MinimapMarker";

    platform::Ref<platform::AudioSource> m_Audio; // the ticking loop
    float c4StayTime = 5;                         // seconds until the explosion

    void Explode();
    // Listener of "On_Game_State_Changed".
    void OnGameStateChanged(GameState state);

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;  // arms the charge, registers the listener
    void OnDisable() override; // removes it

protected:
    void DamagePlayer(platform::GameObject& playerRoot) override;

private:
    platform::Routine ExplodeAfter(float seconds);
    void SilenceLoop();
};

} // namespace game
