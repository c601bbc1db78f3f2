#include "platform/object/GameObject.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

// The children go before this object's components, while the parent is still whole.
GameObject::~GameObject() { transform_.DestroyChildren(); }

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    transform_.NotifyWatchers();
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    engine_.TouchHierarchy();
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    engine_.TouchHierarchy();
}

void GameObject::SetSourceData(std::shared_ptr<const nlohmann::json> data, std::string file) {
    sourceData_ = std::move(data);
    sourceFile_ = std::move(file);
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) out = t->gameObject().name() + "/" + out;
    return out;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    engine_.OnComponentAdded(*raw);
    engine_.TouchHierarchy();
    // On an object that is already live the component comes to life at once.
    if (activeInHierarchy_ && scene_) {
        raw->awoken_ = true;
        engine_.Call(*raw, &Component::Awake, "Awake");
        if (raw->enabled_ && !raw->live_ && activeInHierarchy_ && !raw->destroying_) {
            raw->live_ = true;
            engine_.Call(*raw, &Component::OnEnable, "OnEnable");
        }
    }
    return raw;
}

void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& becameActive,
                                          std::vector<GameObject*>& becameInactive) {
    const Transform* p = transform_.parent();
    const bool parentActive = p ? p->gameObject().activeInHierarchy_ : scene_ != nullptr;
    const bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        engine_.TouchActivity(*this);
        (now ? becameActive : becameInactive).push_back(this);
    }
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy(becameActive, becameInactive);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const auto on = engine_.objectLists().Borrow();
    const auto off = engine_.objectLists().Borrow();
    RefreshActiveInHierarchy(*on, *off);
    for (GameObject* go : *off) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            engine_.scheduler().StopAll(*c);
            if (c->live_) {
                c->live_ = false;
                engine_.Call(*c, &Component::OnDisable, "OnDisable");
            }
        }
    }
    if (!on->empty()) engine_.ActivateTrees(*on);
}

void GameObject::ChangeParent(Transform* newParent) {
    Transform* old = transform_.parent();
    std::unique_ptr<GameObject> self = old ? old->DetachChild(transform_) : scene_ ? scene_->TakeRoot(this) : nullptr;
    if (!self) return; // not owned yet (being built); the builder places it
    // Taking the tree out and putting it back each tell the engine's queries (TouchTree), so the
    // answers of types the tree holds none of stay good: a pooled shot moving in and out of its
    // pool leaves the list of canvases alone.
    if (newParent) {
        newParent->AttachChild(std::move(self));
    } else {
        Scene* target = scene_ ? scene_ : &engine_.scenes().activeScene();
        target->AddRoot(std::move(self));
    }
    const auto on = engine_.objectLists().Borrow();
    const auto off = engine_.objectLists().Borrow();
    RefreshActiveInHierarchy(*on, *off);
    for (GameObject* go : *off) {
        for (const auto& c : go->components_) {
            engine_.scheduler().StopAll(*c);
            if (c->live_) {
                c->live_ = false;
                engine_.Call(*c, &Component::OnDisable, "OnDisable");
            }
        }
    }
    if (!on->empty()) engine_.ActivateTrees(*on);
}

int GameObject::RootSiblingIndex() const { return scene_ ? scene_->IndexOf(this) : 0; }

void GameObject::SetRootSiblingIndex(int index) {
    if (!scene_) return;
    auto self = scene_->TakeRoot(this);
    if (self) scene_->AddRoot(std::move(self), std::clamp(index, 0, static_cast<int>(scene_->rootCount())));
}

} // namespace platform
