#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"

namespace platform {

void ParticleEmitter::Play() {
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    for (int i = 0, n = std::min(count, room); i < n; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
    // A direction uniform over the spherical cap of the cone: cos(theta) uniform in [cos a, 1].
    Random& random = engine().random();
    const float half = Mathf::Clamp(spreadAngle, 0, 180) * Mathf::Deg2Rad;
    const float cosTheta = random.Range(std::cos(half), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 2 * Mathf::PI);
    const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
    p.lifetime = lifetime;
    p.size = startSize;
    particles_.push_back(p);
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    const float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    return {Mathf::Lerp(startColor.r, endColor.r, t), Mathf::Lerp(startColor.g, endColor.g, t),
            Mathf::Lerp(startColor.b, endColor.b, t), Mathf::Lerp(startColor.a, endColor.a, t)};
}

void ParticleEmitter::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
    playing_ = false;
    Clear();
}

void ParticleEmitter::Update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    Simulate(dt);
    if (playing_) Advance(dt);
}

void ParticleEmitter::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Advance(float dt) {
    const float cycle = std::max(duration, 1e-3f);
    auto emitFor = [&](float seconds) {
        emitCarry_ += std::max(0.0f, rate) * seconds;
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
    };
    float left = dt;
    // A frame of very many cycles (a hitch, a high time scale) runs only its last ones: the
    // particles of the earlier ones would be gone or crowded out.
    if (const float skipped = std::floor(left / cycle) - 64; looping && skipped > 0) left -= skipped * cycle;
    while (left > 0) {
        const float toEnd = cycle - cycleTime_;
        if (left < toEnd) {
            emitFor(left);
            cycleTime_ += left;
            break;
        }
        emitFor(toEnd);
        left -= toEnd;
        if (!looping) {
            playing_ = false;
            cycleTime_ = cycle;
            return;
        }
        cycleTime_ = 0;
        Emit(burstCount);
    }
}

void ParticleEmitter::Load(Fields& f) {
    f.GetAtLeast("burstCount", burstCount, 0);
    f.GetAtLeast("rate", rate, 0);
    f.GetAbove("duration", duration, 0);
    f.Get("looping", looping);
    f.Get("playOnAwake", playOnAwake);
    f.GetAtLeast("maxParticles", maxParticles, 0);
    f.GetAtLeast("lifetime", lifetime, 0);
    f.Get("startSpeed", startSpeed);
    f.GetRange("spreadAngle", spreadAngle, 0, 180);
    f.GetAtLeast("startSize", startSize, 0);
    f.Get("startColor", startColor);
    f.Get("endColor", endColor);
    f.Get("gravity", gravity);
}

} // namespace platform
