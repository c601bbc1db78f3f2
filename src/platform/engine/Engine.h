#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/QueryCache.h"
#include "platform/engine/ScratchLists.h"
#include "platform/engine/TypeSlot.h"
#include "platform/object/Component.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneManager.h"
#include "platform/object/Template.h"
#include "platform/resources/DataFolder.h"
#include "platform/resources/Resources.h"
#include "platform/time/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace platform {

// The engine: objects and scenes, the frame, game time, routines, the random source, resources
// and the systems. One engine runs at a time; it is reachable through Current() while it lives
// (the game's plain singletons reach the engine that way).
//
// One Step(dt) runs the phases of the frame (FramePhase, in the order of Engine.cpp's
// kFrameOrder): background scene loads; input events; the callbacks of network answers; UI
// events; Update of every active component (Start first for new ones); tweens; routines and
// invocations waiting on time, the next frame or a condition; LateUpdate; the UI layout; physics
// and trigger events; drawing (front-end callback); routines waiting for the end of the frame;
// objects destroyed during the frame go; a scene whose activation was allowed replaces the
// current one.
//
// Loops over components survive changes made while they run. A component made during the
// Updates, or later in the frame, first starts and updates in the next frame (its Awake and
// OnEnable run at once); one that was already there and becomes active during the Updates runs
// this frame if its turn has not come yet. A component whose Start deactivates its object,
// disables it or destroys it gets no Update. An object destroyed during the frame runs on (a
// destroyed component does not) until the Destruction phase, which comes before the scene
// switch: its OnDestroy runs while its scene is still loaded.
class Engine {
public:
    struct Options {
        std::filesystem::path dataDir = DefaultDataFolder();
        std::uint64_t seed = 1;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Resources& resources() { return resources_; }
    ComponentRegistry& registry() { return registry_; }
    SceneManager& scenes() { return *scenes_; }

    // --- systems
    // The system of type T, made on first use. Throws std::logic_error when it names a frame
    // phase another system has already taken.
    template <class T>
    T& Get() {
        if (T* s = Find<T>()) return *s;
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        TakePhases(ref);
        const std::size_t slot = TypeSlot<EngineSystem>::Of<T>();
        if (slot >= systemIndex_.size()) systemIndex_.resize(slot + 1, nullptr);
        systemIndex_[slot] = sys.get();
        systems_.push_back(std::move(sys));
        return ref;
    }
    template <class T>
    T* Find() const {
        const std::size_t slot = TypeSlot<EngineSystem>::Of<T>();
        return slot < systemIndex_.size() ? static_cast<T*>(systemIndex_[slot]) : nullptr;
    }

    // --- the frame
    void Step(float dt);
    // Called in the drawing slot of every Step (the desktop front end draws there).
    void SetRenderCallback(std::function<void()> render) { render_ = std::move(render); }
    // The application goes to the background (true) or comes back (false).
    void SetApplicationPaused(bool paused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- objects
    // A new empty object, a root of the active scene unless a parent is given.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // A new instance of a template (nullptr and an error logged when its data is bad).
    GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
    // A copy of an object built from data: its data again, with its current name, placement
    // and active flag.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Like Instantiate, but bad data throws DataError instead of logging.
    GameObject* InstantiateOrThrow(const Template& source, Transform* parent = nullptr);
    // Destroys at the end of this frame, or `delay` seconds of scaled time later.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    // Keeps a root object (and its children) when scenes change.
    void DontDestroyOnLoad(GameObject* object);

    // --- queries over the loaded scenes (active scene first, then the kept objects); active
    // objects only unless asked. Answers are remembered until the hierarchy changes (see
    // hierarchyVersion), so asking every frame costs a look-up while nothing came or went.
    std::vector<Scene*> loadedScenes() const;
    GameObject* Find(std::string_view name) const { return queries_.Find(name); }
    GameObject* FindWithTag(std::string_view tag) const { return queries_.FindWithTag(tag); }
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const { return queries_.FindAllWithTag(tag); }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = queries_.OfType<T>(includeInactive);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = queries_.OfType<T>(includeInactive);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* p : found) out.push_back(static_cast<T*>(p));
        return out;
    }
    // The same walked in place, without a copy; `visit` must not change the hierarchy.
    template <class T, class Visit>
    void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) const {
        for (void* p : queries_.OfType<T>(includeInactive)) visit(static_cast<T*>(p));
    }

    // Bumped by every change the queries above can see: objects made, destroyed, moved in the
    // hierarchy or among their siblings, activated or deactivated, renamed or retagged;
    // components added or destroyed; scenes loaded. The object model calls TouchHierarchy.
    std::uint64_t hierarchyVersion() const { return queries_.version(); }
    void TouchHierarchy() { queries_.Touch(); }
    // An object came into or went out of the active hierarchy (see QueryCache::TouchActivity).
    void TouchActivity(const GameObject& go) { queries_.TouchActivity(go); }
    // A tree was taken out of its place or put in a new one (see QueryCache::TouchTree).
    void TouchTree(const GameObject& root) { queries_.TouchTree(root); }

    // --- used by the object model
    void OnComponentAdded(Component& component);
    // Runs a hook of a component, logging (not propagating) what it throws.
    void Call(Component& component, void (Component::*hook)(), const char* hookName);
    // Awake of every component of new trees that are active in the hierarchy, then OnEnable.
    void ActivateTrees(const std::vector<GameObject*>& roots);
    void DestroyNow(std::unique_ptr<GameObject> object);
    // Lists of objects lent to the object model's work on activation.
    ScratchLists<GameObject*>& objectLists() { return objectLists_; }

private:
    friend class SceneManager;
    friend class SceneBuilder;

    // --- ownership of what a builder makes, no hooks run
    // `object` becomes the last child of `parent`, or else the last root of `scene`.
    GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);
    Component* Adopt(GameObject& owner, std::unique_ptr<Component> component, bool enabled);
    // Sets the active flag and works out where the tree is active in the hierarchy.
    void SetActiveUnwoken(GameObject& object, bool activeSelf);
    // Takes an object out of its parent or scene.
    std::unique_ptr<GameObject> Detach(GameObject& object);
    // Builds `node` of `doc` under `parent` (or into the active scene) and wakes it.
    GameObject* InstantiateData(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                const std::string& file, Transform* parent);
    void DestroyComponentNow(Component& component);
    void TakePhases(EngineSystem& system);
    void RunPhase(FramePhase phase);
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();

    Options options_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    Resources resources_;
    ComponentRegistry registry_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemIndex_;            // by TypeSlot<EngineSystem>; nullptr: not made
    EngineSystem* phaseSystems_[kFramePhaseCount] = {}; // the system that took each phase, if any
    // Every component in creation order (the order hooks run in), and the ones whose Update and
    // LateUpdate are still called; a component leaves a list as a null slot, squeezed out at the
    // end of the frame.
    enum ComponentList { kAllComponents, kUpdaters, kLateUpdaters, kComponentLists };
    std::vector<Component*> lists_[kComponentLists];
    bool listsDirty_ = false;
    void Unlist(Component& component, ComponentList list);
    void UnlistEverywhere(Component& component);
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<PendingDestroy> destroyingNow_; // the ones being processed, kept for its capacity
    ScratchLists<GameObject*> objectLists_;
    ScratchLists<Ref<GameObject>> objectRefLists_;
    std::function<void()> render_;
    bool quitRequested_ = false;
    mutable QueryCache queries_{[this](std::vector<Scene*>& out) {
        out.assign({&scenes_->activeScene(), &scenes_->persistentScene()});
    }};
};

} // namespace platform
