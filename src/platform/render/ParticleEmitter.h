#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// One particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity; // metres per second
    float age = 0;    // seconds since it was emitted
    float lifetime = 1;
    float size = 1; // width of its quad, metres
};

// A simple particle effect (dust, sparks, smoke, blood): particles leave the object's position in
// a cone about its forward, fly, fall and fade, and are drawn as camera-facing quads. Simulated
// in Update with the engine's scaled time and random source, so headless runs repeat exactly.
//
// While playing, each cycle of `duration` seconds starts with `burstCount` particles and emits
// `rate` a second; a looping emitter starts a new cycle, a non-looping one stops. Particles
// already out live their lifetime whether or not the emitter plays. Disabling the emitter or its
// object clears it; enabling it plays it again when `playOnAwake` is set.
class ParticleEmitter : public Component {
public:
    // --- emission
    int burstCount = 0;      // particles at the start of each cycle
    float rate = 10;         // particles per second while playing
    float duration = 1;      // seconds of one cycle
    bool looping = true;     // start a new cycle when one ends, until Stop()
    bool playOnAwake = true; // start playing each time it is enabled
    int maxParticles = 1000; // alive at once; emission beyond that is dropped

    // --- each particle
    float lifetime = 1;     // seconds
    float startSpeed = 5;   // metres per second
    float spreadAngle = 25; // half-angle of the cone about the object's forward, degrees (180: all ways)
    float startSize = 0.2f; // metres
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0}; // colour at the end of its life (faded out by default)
    float gravity = 0;          // downward acceleration, metres per second squared

    // --- control
    // Starts a new cycle now (with its burst), clearing nothing.
    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    // Removes every particle.
    void Clear();
    // Emits `count` particles now (up to maxParticles alive).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // The colour of a particle at its age: startColor to endColor over its lifetime.
    Color ColorAt(const Particle& particle) const;

    // --- hooks
    void OnEnable() override;  // plays when playOnAwake
    void OnDisable() override; // stops and clears
    void Update() override;    // moves, ages and emits
    // Reads every field above by its name; counts, rates and times must be 0 or more and
    // duration must be above 0.
    void Load(Fields& fields) override;

private:
    void Simulate(float dt);
    void Advance(float dt);
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0; // fraction of a particle owed by the rate
};

} // namespace platform
