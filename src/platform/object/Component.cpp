#include "platform/object/Component.h"

#include "platform/engine/Engine.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_; }

const std::string& Component::typeName() const { return engine().registry().NameOf(*this); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || !owner_->scene()) return;
    if (enabled && !live_ && !destroying_) {
        if (!awoken_) {
            awoken_ = true;
            engine().Call(*this, &Component::Awake, "Awake");
        }
        live_ = true;
        engine().Call(*this, &Component::OnEnable, "OnEnable");
    } else if (!enabled && live_) {
        live_ = false;
        engine().Call(*this, &Component::OnDisable, "OnDisable");
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Like a game engine, a routine cannot start on an inactive object.
    if (!owner_ || !owner_->activeInHierarchy()) return 0;
    return engine().scheduler().Start(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { engine().scheduler().Stop(id); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(*this); }

InvokeId Component::Invoke(std::function<void()> call, float delay) {
    return engine().scheduler().Invoke(*this, std::move(call), delay, 0);
}
InvokeId Component::InvokeRepeating(std::function<void()> call, float delay, float rate) {
    return engine().scheduler().Invoke(*this, std::move(call), delay, rate > 0 ? rate : 1e-6f);
}
void Component::CancelInvoke(InvokeId id) { engine().scheduler().CancelInvoke(id); }
void Component::CancelInvoke() { engine().scheduler().CancelInvokes(*this); }
bool Component::IsInvoking() const { return engine().scheduler().IsInvoking(*this); }

} // namespace platform
