#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/TypeSlot.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"

namespace platform {

// The engine's queries over the loaded scenes (searched in the order given, depth first, active
// objects only unless asked), with their answers remembered until the hierarchy changes: while
// nothing comes or goes, asking every frame costs a look-up. The version is bumped by every change
// the answers can see (Engine::TouchHierarchy).
class QueryCache {
public:
    // `loadedScenes` fills its vector with the scenes to search, in order.
    using ScenesSource = std::function<void(std::vector<Scene*>&)>;
    explicit QueryCache(ScenesSource loadedScenes) : loadedScenes_(std::move(loadedScenes)) {}

    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }
    // `go` came into or went out of the active hierarchy, and nothing else changed: a list of
    // components of a type it holds none of stays as it was (a pooled shot going in and out of
    // use leaves the list of canvases alone).
    void TouchActivity(const GameObject& go) { KeepTypesNotIn(go, &TypeMemo::holds); }
    // The tree at `root` was taken out of its place or put in a new one, and nothing else changed:
    // likewise for the types none of its objects hold.
    void TouchTree(const GameObject& root) { KeepTypesNotIn(root, &TypeMemo::holdsInTree); }

    // The first object with that name / tag, or nullptr.
    GameObject* Find(std::string_view name) { return FindFirst(name, false); }
    GameObject* FindWithTag(std::string_view tag) { return FindFirst(tag, true); }
    const std::vector<GameObject*>& FindAllWithTag(std::string_view tag);
    // Every component of type T, as T* (stored as void* so one map holds every type).
    template <class T>
    const std::vector<void*>& OfType(bool includeInactive) {
        std::vector<TypeMemo>& memos = typeMemos_[includeInactive ? 1 : 0];
        const std::size_t slot = TypeSlot<QueryCache>::Of<T>();
        if (slot >= memos.size()) memos.resize(slot + 1);
        TypeMemo& memo = memos[slot];
        if (memo.version != version_) {
            memo.holds = [](const GameObject& go) { return go.GetComponent<T>() != nullptr; };
            memo.holdsInTree = [](const GameObject& go) { return go.GetComponentInChildren<T>(true) != nullptr; };
            memo.found.clear();
            ForEachRoot([&](GameObject& root) {
                root.ForEachComponentInChildren<T>(includeInactive, [&](T* t) { memo.found.push_back(t); });
            });
            memo.version = version_;
        }
        return memo.found;
    }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Answers by name or tag, each good while its version is the cache's. A stale answer is
    // worked out again in place, so that asking again after a change does not allocate.
    template <class Found>
    struct Memo {
        struct Entry {
            std::uint64_t version = 0;
            Found found{};
        };
        std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries;
        Entry& At(std::string_view key) {
            auto it = entries.find(key);
            if (it == entries.end()) it = entries.emplace(std::string(key), Entry{}).first;
            return it->second;
        }
    };
    struct TypeMemo {
        std::uint64_t version = 0;
        std::vector<void*> found;                         // T* of the query's type, in hierarchy order
        bool (*holds)(const GameObject&) = nullptr;       // whether an object has a T of its own
        bool (*holdsInTree)(const GameObject&) = nullptr; // whether any object of a tree has one
    };

    // A change confined to `go` (as `holds` tells): type answers that were good and that it
    // cannot touch stay good; every other answer is worked out again.
    void KeepTypesNotIn(const GameObject& go, bool (*TypeMemo::*holds)(const GameObject&)) {
        const std::uint64_t before = version_++;
        for (std::vector<TypeMemo>& memos : typeMemos_) {
            for (TypeMemo& memo : memos)
                if (memo.version == before && memo.*holds && !(memo.*holds)(go)) memo.version = version_;
        }
    }

    GameObject* FindFirst(std::string_view key, bool byTag);
    // Calls `visit` with each root of the loaded scenes, in order.
    template <class Visit>
    void ForEachRoot(Visit&& visit) {
        loadedScenes_(scenes_);
        for (Scene* s : scenes_) {
            for (std::size_t i = 0; i < s->rootCount(); ++i) visit(*s->root(i));
        }
    }

    ScenesSource loadedScenes_;
    std::vector<Scene*> scenes_;         // filled by loadedScenes_ for each search
    std::uint64_t version_ = 1;          // memos start at 0, so they fill on first use
    std::vector<TypeMemo> typeMemos_[2]; // [includeInactive][TypeSlot<QueryCache>]
    Memo<GameObject*> names_;            // nullptr: none
    Memo<GameObject*> tags_;
    Memo<std::vector<GameObject*>> tagLists_;
};

} // namespace platform
