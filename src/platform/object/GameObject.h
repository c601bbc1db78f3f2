#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/ComponentCast.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace platform {

class Component;
class Engine;
class Scene;

// An object of a scene: a name, a tag, a layer (0 to 31), an active flag, a transform and
// components. Objects are created and destroyed through the Engine; a GameObject owns its
// components, and its transform owns its children.
class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy() was called; the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast::ToLive<T>(c.get())) return t;
        }
        return nullptr;
    }
    // The first one that `accept`s.
    template <class T, class Accept>
    T* GetComponent(Accept&& accept) const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast::ToLive<T>(c.get()); t && accept(*t)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into `out` (cleared first), which keeps its storage.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_) {
            if (auto* t = ComponentCast::ToLive<T>(c.get())) out.push_back(t);
        }
    }
    // Depth first from this object, skipping inactive objects unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* c : transform_.children()) {
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponentInChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls `visit` with each T of this tree, in the order GetComponentsInChildren lists them.
    template <class T, class Visit>
    void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast::ToLive<T>(c.get())) visit(t);
        }
        for (const Transform* c : transform_.children())
            c->gameObject().ForEachComponentInChildren<T>(includeInactive, visit);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // The data this object was built from, if any (used to copy it).
    const std::shared_ptr<const nlohmann::json>& sourceData() const { return sourceData_; }
    void SetSourceData(std::shared_ptr<const nlohmann::json> data, std::string file);
    const std::string& sourceFile() const { return sourceFile_; }

    // The names from the scene root down to this object, joined by "/".
    std::string path() const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    void ChangeParent(Transform* newParent);
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);
    void RefreshActiveInHierarchy(std::vector<GameObject*>& becameActive, std::vector<GameObject*>& becameInactive);

    Engine& engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const nlohmann::json> sourceData_;
    std::string sourceFile_;
};

} // namespace platform
