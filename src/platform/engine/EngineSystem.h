#pragma once

namespace platform {

class Engine;
class Scene;

// A module of the engine that takes part in the frame (physics, UI events, tweens, audio, ...).
// Systems are created on first use through Engine::Get<T>() and called in creation order.
class EngineSystem {
public:
    explicit EngineSystem(Engine& engine) : engine_(engine) {}
    virtual ~EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    Engine& engine() const { return engine_; }

    // Before the Updates: input events.
    virtual void OnPreUpdate() {}
    // After the component Updates, before the timed routines (tweens).
    virtual void OnUpdate() {}
    // After LateUpdate: physics and trigger events.
    virtual void OnPostLateUpdate() {}
    // After the end-of-frame routines and the frame's destructions.
    virtual void OnEndOfFrame() {}
    // A scene was built and activated / is about to be unloaded.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}

private:
    Engine& engine_;
};

} // namespace platform
