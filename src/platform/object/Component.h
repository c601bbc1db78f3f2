#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/object/ComponentCast.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/time/Routine.h"

namespace platform {

class Collider;
class Engine;
class Fields;

using InvokeId = unsigned long long;

// A piece of behaviour attached to a GameObject. The hooks run on the main thread, in this order
// over a component's life:
//   Awake          once, when its object is first active in the hierarchy (at instancing, or at
//                  the first SetActive(true)); data fields are loaded before it
//   OnEnable       each time it becomes active and enabled (after Awake)
//   Start          once, at the first frame it is active and enabled, before its first Update;
//                  a component added during the Updates or later starts in the next frame
//   Update         every frame while active and enabled
//   LateUpdate     every frame after all Updates and the timed routines
//   OnDisable      each time it stops being active and enabled (also before destruction)
//   OnDestroy      once, when it or its object is destroyed at the end of a frame (only if Awake ran)
// OnApplicationPause(true/false) reaches every active component when the application goes to the
// background and comes back.
//
// Most components have no Update or LateUpdate of their own. The base versions do nothing but
// tell the engine so, and it stops calling them for that component; an override therefore never
// calls Component::Update or Component::LateUpdate.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // The registered type name, or "" for a type never registered.
    const std::string& typeName() const;

    // --- lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // A trigger collider of this object was entered by another collider, or this object's
    // collider entered a trigger.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Reads the component's fields from scene or template data. Runs before Awake.
    virtual void Load(Fields& /*fields*/) {}

    // --- timed routines (stopped when the object is destroyed or deactivated)
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // --- delayed and repeating invocations in scaled time (stopped when the component goes)
    InvokeId Invoke(std::function<void()> call, float delay);
    InvokeId InvokeRepeating(std::function<void()> call, float delay, float rate);
    void CancelInvoke(InvokeId id);
    void CancelInvoke();
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentCast;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable ran and OnDisable has not since
    bool destroying_ = false;
    bool noUpdate_ = false;                                 // its class has no Update of its own (see above)
    bool noLateUpdate_ = false;                             // nor LateUpdate
    std::size_t listSlots_[3] = {};                         // its places in the engine's lists (Engine::ComponentList)
    mutable std::size_t typeSlot_ = ComponentCast::kNoSlot; // the number of its class (see ComponentCast)
};

} // namespace platform
