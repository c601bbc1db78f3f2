#include "platform/object/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"

namespace platform {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    root->scene_ = this;
    root->engine().TouchTree(*root);
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(root));
    } else {
        roots_.insert(roots_.begin() + index, std::move(root));
    }
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    out->engine().TouchTree(*out);
    return out;
}

int Scene::IndexOf(const GameObject* root) const {
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == root) return static_cast<int>(i);
    }
    return -1;
}

} // namespace platform
