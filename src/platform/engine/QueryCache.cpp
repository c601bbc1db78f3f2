#include "platform/engine/QueryCache.h"

namespace platform {
namespace {

GameObject* FindIn(GameObject& go, const std::function<bool(const GameObject&)>& match) {
    if (!go.activeInHierarchy()) return nullptr;
    if (match(go)) return &go;
    for (Transform* c : go.transform().children()) {
        if (GameObject* f = FindIn(c->gameObject(), match)) return f;
    }
    return nullptr;
}

void CollectIn(GameObject& go, const std::function<bool(const GameObject&)>& match, std::vector<GameObject*>& out) {
    if (!go.activeInHierarchy()) return;
    if (match(go)) out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectIn(c->gameObject(), match, out);
}

} // namespace

GameObject* QueryCache::FindFirst(std::string_view key, bool byTag) {
    Memo<GameObject*>& memo = (byTag ? tags_ : names_).Fresh(version_);
    if (auto it = memo.found.find(key); it != memo.found.end()) return it->second;
    GameObject* found = nullptr;
    for (Scene* s : loadedScenes_()) {
        for (GameObject* r : s->roots()) {
            found = FindIn(*r, [&](const GameObject& g) { return (byTag ? g.tag() : g.name()) == key; });
            if (found) break;
        }
        if (found) break;
    }
    memo.found.emplace(std::string(key), found);
    return found;
}

const std::vector<GameObject*>& QueryCache::FindAllWithTag(std::string_view tag) {
    Memo<std::vector<GameObject*>>& memo = tagLists_.Fresh(version_);
    if (auto it = memo.found.find(tag); it != memo.found.end()) return it->second;
    std::vector<GameObject*> out;
    for (Scene* s : loadedScenes_()) {
        for (GameObject* r : s->roots())
            CollectIn(
                *r, [&](const GameObject& g) { return g.tag() == tag; }, out);
    }
    return memo.found.emplace(std::string(tag), std::move(out)).first->second;
}

} // namespace platform
