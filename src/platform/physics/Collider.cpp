#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
    if (physics_) physics_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(
                [](const Rigidbody& b) { return static_cast<bool>(b.bodyId()); }))
            return body;
    }
    return nullptr;
}

ColliderShape Collider::worldShape() const {
    const Transform& t = transform();
    return ShapeAt(t.position(), t.rotation(), t.lossyScale());
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) {
    ShapeRayHit h;
    if (!platform::Raycast(worldShape(), origin, direction, maxDistance, h)) return false;
    hit = RaycastHit{};
    hit.colliderId = id_;
    hit.user = this;
    hit.collider = this;
    hit.rigidbody = attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &transform();
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

void Collider::SetQueriesOnly(bool queriesOnly) {
    if (queriesOnly_ == queriesOnly) return;
    queriesOnly_ = queriesOnly;
    if (physics_) physics_->SyncFixedBody(*this);
}

void Collider::SettingsChanged() {
    if (physics_) physics_->Queue(*this);
}

void Collider::Load(Fields& fields) { fields.Get("isTrigger", isTrigger.forLoad()); }

void Collider::OnEnable() { engine().Get<Physics>().Register(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

} // namespace platform
