#pragma once

#include "platform/kits/CallbackList.h"
#include "platform/kits/fps/Explosion.h"
#include "platform/object/Component.h"
#include "platform/object/Template.h"

namespace platform {

// A thrown grenade (with a Rigidbody on its object, which carries it). Its fuse burns from the
// moment it is enabled; when it runs out the grenade explodes: every root object of a collider
// within `radius` on layerMask (other than the grenade's own) goes through the damage step once,
// in the colliders' age order; then the explosion effect appears, onExploded is told and the
// grenade is destroyed. On the ground (anything of FpsLayers::kShotMask just below it) its
// rigid body slows by groundFriction, so it rolls to a stop.
//
// The damage step is `damageStep` when set (the thrower gives it the handler's
// explosionDamage), else DefaultDamage: a PlayerDamageHandler on the root takes `damage` scaled
// down linearly with the distance to the root (nothing at the radius), a CameraShake below it
// shakes, and the rigid bodies of the root are pushed away with `force` scaled the same way.
//
// Data: "fuseTime" (3), "radius" (6), "damage" (100), "force" (8), "layerMask" (all layers),
// "explosionEffect" (template, none), "effectLifetime" (2), "groundFriction" (6).
class Grenade : public Component {
public:
    // --- data
    float fuseTime = 3;
    float radius = 6;
    float damage = 100;
    float force = 8;
    int layerMask = ~0;
    TemplateRef explosionEffect;
    float effectLifetime = 2; // seconds the explosion effect lasts
    float groundFriction = 6; // metres per second² a grenade rolling on the ground slows by

    // --- hooks
    ExplosionDamage damageStep;
    CallbackList<const Explosion&> onExploded;

    // --- the fuse
    // Lights the fuse anew: the grenade explodes `seconds` of game time from now.
    void SetFuse(float seconds);
    float fuseTimeLeft() const;
    bool hasExploded() const { return exploded_; }
    void Explode();

    static void DefaultDamage(GameObject& root, const Explosion& explosion);

    void Load(Fields& fields) override;
    void OnEnable() override;
    void Update() override;

private:
    void RollToAStop(float dt);

    double explodeAt_ = 0;
    bool exploded_ = false;
};

} // namespace platform
