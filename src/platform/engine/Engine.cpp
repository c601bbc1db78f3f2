#include "platform/engine/Engine.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/PlatformComponents.h"
#include "platform/log/Log.h"
#include "platform/object/Component.h"
#include "platform/object/DataError.h"
#include "platform/object/SceneBuilder.h"
#include "platform/object/SceneManager.h"

namespace platform {
namespace {

// One frame, in order.
constexpr FramePhase kFrameOrder[] = {
    FramePhase::SceneLoads,         // background scene loads advance (SceneManager)
    FramePhase::InputEvents,        // the input queued since the last frame takes effect (Input)
    FramePhase::NetAnswers,         // callbacks of the network answers that came since the last frame (HttpClient)
    FramePhase::UiEvents,           // canvases laid out, then the frame's pointer events dispatched (EventSystem)
    FramePhase::Update,             // Start of components new to the frame, then Update of every active one
    FramePhase::Tweens,             // the running tweens advance (Tweens)
    FramePhase::Routines,           // routines waiting on time, the next frame or a condition; invocations due
    FramePhase::LateUpdate,         // LateUpdate of every active component
    FramePhase::UiLayout,           // canvases take the frame's changes (EventSystem)
    FramePhase::Physics,            // the physics step, then trigger events (Physics)
    FramePhase::Render,             // the front end draws (SetRenderCallback)
    FramePhase::EndOfFrameRoutines, // routines waiting for the end of the frame
    FramePhase::Destruction,        // objects and components destroyed during the frame go
    FramePhase::SceneSwitch,        // a scene whose activation was allowed replaces the current one
};

constexpr bool EachPhaseOnce() {
    bool seen[kFramePhaseCount] = {};
    for (const FramePhase phase : kFrameOrder) {
        if (seen[static_cast<int>(phase)]) return false;
        seen[static_cast<int>(phase)] = true;
    }
    return std::size(kFrameOrder) == kFramePhaseCount;
}
static_assert(EachPhaseOnce(), "a frame runs every phase once");

Engine* g_current = nullptr;
} // namespace

Engine::Engine(Options options)
    : options_(std::move(options)), random_(options_.seed), scheduler_(time_), resources_(options_.dataDir),
      scenes_(std::make_unique<SceneManager>(*this)) {
    g_current = this;
    RegisterPlatformComponents(registry_);
}

Engine::~Engine() {
    // Objects go first: their last hooks may still use the systems.
    scenes_.reset();
    systems_.clear();
    systemIndex_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
Engine* Engine::TryCurrent() { return g_current; }

// --- the frame

void Engine::Step(float dt) {
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    for (const FramePhase phase : kFrameOrder) RunPhase(phase);
}

void Engine::RunPhase(FramePhase phase) {
    switch (phase) {
    case FramePhase::SceneLoads:
        scenes_->PollLoads();
        break;
    case FramePhase::Update:
        RunUpdates();
        break;
    case FramePhase::Routines:
        scheduler_.RunTimed();
        break;
    case FramePhase::LateUpdate:
        RunLateUpdates();
        break;
    case FramePhase::Render:
        if (render_) render_();
        break;
    case FramePhase::EndOfFrameRoutines:
        scheduler_.RunEndOfFrame();
        break;
    case FramePhase::Destruction:
        ProcessDestroys();
        break;
    case FramePhase::SceneSwitch:
        scenes_->ApplyPending();
        break;
    default:
        break; // a phase of a system only
    }
    if (EngineSystem* system = phaseSystems_[static_cast<int>(phase)]) system->RunPhase(phase);
}

void Engine::TakePhases(EngineSystem& system) {
    for (const FramePhase phase : system.phases()) {
        if (phaseSystems_[static_cast<int>(phase)]) {
            throw std::logic_error("two systems want the frame phase " + std::string(FramePhaseName(phase)));
        }
    }
    for (const FramePhase phase : system.phases()) phaseSystems_[static_cast<int>(phase)] = &system;
}

std::string_view FramePhaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::SceneLoads:
        return "SceneLoads";
    case FramePhase::InputEvents:
        return "InputEvents";
    case FramePhase::NetAnswers:
        return "NetAnswers";
    case FramePhase::UiEvents:
        return "UiEvents";
    case FramePhase::Update:
        return "Update";
    case FramePhase::Tweens:
        return "Tweens";
    case FramePhase::Routines:
        return "Routines";
    case FramePhase::LateUpdate:
        return "LateUpdate";
    case FramePhase::UiLayout:
        return "UiLayout";
    case FramePhase::Physics:
        return "Physics";
    case FramePhase::Render:
        return "Render";
    case FramePhase::EndOfFrameRoutines:
        return "EndOfFrameRoutines";
    case FramePhase::Destruction:
        return "Destruction";
    case FramePhase::SceneSwitch:
        return "SceneSwitch";
    }
    return "?";
}

void Engine::Call(Component& component, void (Component::*hook)(), const char* hookName) {
    try {
        (component.*hook)();
    } catch (const std::exception& e) {
        Log::Error(component.gameObject().path() + " " + component.typeName() + "." + hookName + ": " + e.what());
    }
}

void Engine::RunUpdates() {
    // Start runs here too: a component leaves the list only after its first Update.
    std::vector<Component*>& list = lists_[kUpdaters];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->live_ || !c->isActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            Call(*c, &Component::Start, "Start");
            if (list[i] != c || !c->live_ || !c->isActiveAndEnabled()) continue;
        }
        Call(*c, &Component::Update, "Update");
        if (list[i] == c && c->noUpdate_) Unlist(*c, kUpdaters);
    }
}

void Engine::RunLateUpdates() {
    std::vector<Component*>& list = lists_[kLateUpdaters];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->live_ || !c->isActiveAndEnabled()) continue;
        Call(*c, &Component::LateUpdate, "LateUpdate");
        if (list[i] == c && c->noLateUpdate_) Unlist(*c, kLateUpdaters);
    }
}

void Engine::Unlist(Component& c, ComponentList list) {
    std::vector<Component*>& items = lists_[list];
    const std::size_t slot = c.listSlots_[list];
    if (slot < items.size() && items[slot] == &c) {
        items[slot] = nullptr;
        listsDirty_ = true;
    }
}

void Engine::UnlistEverywhere(Component& c) {
    for (int list = 0; list < kComponentLists; ++list) Unlist(c, static_cast<ComponentList>(list));
}

void Engine::SetApplicationPaused(bool paused) {
    const std::vector<Component*>& all = lists_[kAllComponents];
    const size_t n = all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (!c || !c->live_) continue;
        try {
            c->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::Error(c->gameObject().path() + " " + c->typeName() + ".OnApplicationPause: " + e.what());
        }
    }
}

void Engine::OnComponentAdded(Component& component) {
    for (int list = 0; list < kComponentLists; ++list) {
        component.listSlots_[list] = lists_[list].size();
        lists_[list].push_back(&component);
    }
    TouchHierarchy();
}

// --- objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = Adopt(std::make_unique<GameObject>(*this, std::move(name)), parent, &scenes_->activeScene());
    SetActiveUnwoken(*go, go->activeSelf());
    return go;
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene) {
    GameObject* go = object.get();
    if (parent) {
        parent->AttachChild(std::move(object));
    } else {
        if (!scene) throw std::logic_error("an object needs a parent or a scene");
        scene->AddRoot(std::move(object));
    }
    return go;
}

Component* Engine::Adopt(GameObject& owner, std::unique_ptr<Component> component, bool enabled) {
    Component* c = component.get();
    c->enabled_ = enabled;
    c->owner_ = &owner;
    owner.components_.push_back(std::move(component));
    OnComponentAdded(*c);
    return c;
}

void Engine::SetActiveUnwoken(GameObject& object, bool activeSelf) {
    object.activeSelf_ = activeSelf;
    std::vector<GameObject*> on, off;
    object.RefreshActiveInHierarchy(on, off);
}

GameObject* Engine::Instantiate(const Template& source, Transform* parent) {
    try {
        return InstantiateOrThrow(source, parent);
    } catch (const DataError& e) {
        Log::Error(std::string("cannot instance template \"") + source.path() + "\": " + e.what());
        return nullptr;
    }
}

GameObject* Engine::InstantiateOrThrow(const Template& source, Transform* parent) {
    return InstantiateData(source.data(), *source.data(), source.file(), parent);
}

GameObject* Engine::InstantiateData(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                    const std::string& file, Transform* parent) {
    GameObject* root = SceneBuilder(*this).Build(doc, node, file, parent, parent ? nullptr : &scenes_->activeScene());
    ActivateTrees({root});
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    if (!original.sourceData()) {
        Log::Error("cannot copy \"" + original.path() + "\": it was not built from data");
        return nullptr;
    }
    GameObject* copy = nullptr;
    try {
        copy = InstantiateData(original.sourceData(), *original.sourceData(), original.sourceFile(), parent);
    } catch (const DataError& e) {
        Log::Error(std::string("cannot copy \"") + original.path() + "\": " + e.what());
        return nullptr;
    }
    copy->SetName(original.name());
    return copy;
}

void Engine::ActivateTrees(const std::vector<GameObject*>& roots) {
    std::function<void(GameObject&)> awake = [&](GameObject& go) {
        if (!go.activeInHierarchy() || go.destroying_) return;
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            if (!c->awoken_ && !c->destroying_) {
                c->awoken_ = true;
                Call(*c, &Component::Awake, "Awake");
            }
        }
        for (size_t i = 0; i < go.transform_.children().size(); ++i) awake(go.transform_.children()[i]->gameObject());
    };
    const auto refs = objectRefLists_.Borrow();
    refs->assign(roots.begin(), roots.end());
    for (auto& r : *refs) {
        if (GameObject* g = r.get()) awake(*g);
    }
    std::function<void(GameObject&)> enable = [&](GameObject& go) {
        if (!go.activeInHierarchy() || go.destroying_) return;
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            if (c->awoken_ && c->enabled_ && !c->live_ && !c->destroying_ && go.activeInHierarchy()) {
                c->live_ = true;
                Call(*c, &Component::OnEnable, "OnEnable");
            }
        }
        for (size_t i = 0; i < go.transform_.children().size(); ++i) enable(go.transform_.children()[i]->gameObject());
    };
    for (auto& r : *refs) {
        if (GameObject* g = r.get()) enable(*g);
    }
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        pendingDestroys_.push_back({object, nullptr, time_.time + delay});
        return;
    }
    if (object->destroying_) return;
    object->destroying_ = true;
    pendingDestroys_.push_back({object, nullptr, 0});
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    pendingDestroys_.push_back({nullptr, component, 0});
    component->destroying_ = true;
    TouchHierarchy();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = &object->transform().root().gameObject();
    Scene& kept = scenes_->persistentScene();
    if (root->scene_ == &kept || !root->scene_) return;
    auto owned = root->scene_->TakeRoot(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = &kept;
        for (Transform* c : g->transform_.children()) stack.push_back(&c->gameObject());
    }
    kept.AddRoot(std::move(owned));
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    if (Transform* p = object.transform().parent()) return p->DetachChild(object.transform());
    if (object.scene_) return object.scene_->TakeRoot(&object);
    return nullptr;
}

void Engine::DestroyComponentNow(Component& c) {
    scheduler_.StopAll(c);
    scheduler_.CancelInvokes(c);
    if (c.live_) {
        c.live_ = false;
        Call(c, &Component::OnDisable, "OnDisable");
    }
    if (c.awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
    UnlistEverywhere(c);
}

void Engine::DestroyNow(std::unique_ptr<GameObject> object) {
    if (!object) return;
    TouchHierarchy();
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{object.get()};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        g->destroying_ = true;
        for (Transform* c : g->transform_.children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            scheduler_.StopAll(*c);
            scheduler_.CancelInvokes(*c);
            if (c->live_) {
                c->live_ = false;
                Call(*c, &Component::OnDisable, "OnDisable");
            }
        }
    }
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            c->destroying_ = true;
            if (c->awoken_) Call(*c, &Component::OnDestroy, "OnDestroy");
            UnlistEverywhere(*c);
        }
    }
    object.reset();
    TouchHierarchy();
}

void Engine::ProcessDestroys() {
    if (!pendingDestroys_.empty()) {
        std::vector<PendingDestroy>& pending = destroyingNow_;
        pending.swap(pendingDestroys_); // both keep their buffers from frame to frame
        for (auto& p : pending) {
            if (p.component) {
                if (Component* c = p.component.get()) {
                    DestroyComponentNow(*c);
                    auto& list = c->owner_->components_;
                    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& u) { return u.get() == c; }));
                    TouchHierarchy();
                }
                continue;
            }
            GameObject* g = p.object.get();
            if (!g) continue;
            if (p.dueTime > 0 && time_.time + 1e-6 < p.dueTime) {
                pendingDestroys_.push_back(p); // a delayed destruction not due yet
                continue;
            }
            DestroyNow(Detach(*g));
        }
        pending.clear();
    }
    if (listsDirty_) {
        listsDirty_ = false;
        for (int list = 0; list < kComponentLists; ++list) {
            std::vector<Component*>& items = lists_[list];
            std::erase(items, nullptr);
            for (size_t i = 0; i < items.size(); ++i) items[i]->listSlots_[list] = i;
        }
    }
}

// --- queries

std::vector<Scene*> Engine::loadedScenes() const { return {&scenes_->activeScene(), &scenes_->persistentScene()}; }

} // namespace platform
