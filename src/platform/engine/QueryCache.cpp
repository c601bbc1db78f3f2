#include "platform/engine/QueryCache.h"

namespace platform {
namespace {

// The first object of the tree at `go` that matches, depth first, active objects only.
template <class Match>
GameObject* FindIn(GameObject& go, const Match& match) {
    if (!go.activeInHierarchy()) return nullptr;
    if (match(go)) return &go;
    for (Transform* c : go.transform().children()) {
        if (GameObject* f = FindIn(c->gameObject(), match)) return f;
    }
    return nullptr;
}

template <class Match>
void CollectIn(GameObject& go, const Match& match, std::vector<GameObject*>& out) {
    if (!go.activeInHierarchy()) return;
    if (match(go)) out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectIn(c->gameObject(), match, out);
}

} // namespace

GameObject* QueryCache::FindFirst(std::string_view key, bool byTag) {
    auto& entry = (byTag ? tags_ : names_).At(key);
    if (entry.version == version_) return entry.found;
    GameObject* found = nullptr;
    const auto match = [&](const GameObject& g) { return (byTag ? g.tag() : g.name()) == key; };
    ForEachRoot([&](GameObject& root) {
        if (!found) found = FindIn(root, match);
    });
    entry = {version_, found};
    return found;
}

const std::vector<GameObject*>& QueryCache::FindAllWithTag(std::string_view tag) {
    auto& entry = tagLists_.At(tag);
    if (entry.version == version_) return entry.found;
    entry.found.clear();
    const auto match = [&](const GameObject& g) { return g.tag() == tag; };
    ForEachRoot([&](GameObject& root) { CollectIn(root, match, entry.found); });
    entry.version = version_;
    return entry.found;
}

} // namespace platform
