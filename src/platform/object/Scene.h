#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

// A loaded scene: its name and its root objects in order. The scene owns its roots; each root
// owns its children.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    std::vector<GameObject*> roots() const;
    std::size_t rootCount() const { return roots_.size(); }
    // The root at `index` (below rootCount()), without copying the list as roots() does.
    GameObject* root(std::size_t index) const { return roots_[index].get(); }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;

    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    int IndexOf(const GameObject* root) const;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace platform
