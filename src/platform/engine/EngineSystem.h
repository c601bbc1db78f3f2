#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class Scene;

// The phases of one frame. Engine.cpp's kFrameOrder lists them in the order Engine::Step runs
// them, with what each one does. In each phase the engine does its own work first, then the
// system that took the phase (if any) does its part; a phase has at most one system, so no
// order depends on which system was made first.
enum class FramePhase {
    SceneLoads,
    InputEvents,
    NetAnswers,
    UiEvents,
    Update,
    Tweens,
    Routines,
    LateUpdate,
    UiLayout,
    Physics,
    Render,
    EndOfFrameRoutines,
    Destruction,
    SceneSwitch,
};
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::SceneSwitch) + 1;
std::string_view FramePhaseName(FramePhase phase);

// A module of the engine (physics, UI events, tweens, audio, ...), created on first use through
// Engine::Get<T>(). One that works every frame names its phases to the constructor and does the
// work in RunPhase.
class EngineSystem {
public:
    explicit EngineSystem(Engine& engine, std::initializer_list<FramePhase> phases = {})
        : engine_(engine), phases_(phases) {}
    virtual ~EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    Engine& engine() const { return engine_; }
    const std::vector<FramePhase>& phases() const { return phases_; }

    // Once a frame in each of this system's phases, at the phase's place in the frame.
    virtual void RunPhase(FramePhase /*phase*/) {}
    // A scene was built and activated / is about to be unloaded.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}

private:
    Engine& engine_;
    std::vector<FramePhase> phases_;
};

} // namespace platform
