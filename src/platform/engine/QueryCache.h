#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"

namespace platform {

// The engine's queries over the loaded scenes (searched in the order given, depth first, active
// objects only unless asked), with their answers remembered until the hierarchy changes: while
// nothing comes or goes, asking every frame costs a look-up. The version is bumped by every change
// the answers can see (Engine::TouchHierarchy).
class QueryCache {
public:
    explicit QueryCache(std::function<std::vector<Scene*>()> loadedScenes) : loadedScenes_(std::move(loadedScenes)) {}

    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }

    // The first object with that name / tag, or nullptr.
    GameObject* Find(std::string_view name) { return FindFirst(name, false); }
    GameObject* FindWithTag(std::string_view tag) { return FindFirst(tag, true); }
    const std::vector<GameObject*>& FindAllWithTag(std::string_view tag);
    // Every component of type T, as T* (stored as void* so one map holds every type).
    template <class T>
    const std::vector<void*>& OfType(bool includeInactive) {
        TypeMemo& memo = typeMemos_[includeInactive ? 1 : 0][std::type_index(typeid(T))];
        if (memo.version != version_) {
            memo.found.clear();
            for (Scene* s : loadedScenes_()) {
                for (GameObject* r : s->roots()) {
                    const std::vector<T*> part = r->GetComponentsInChildren<T>(includeInactive);
                    memo.found.insert(memo.found.end(), part.begin(), part.end());
                }
            }
            memo.version = version_;
        }
        return memo.found;
    }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A remembered answer is good while its version is the cache's.
    template <class Found>
    struct Memo {
        std::uint64_t version = 0;
        std::unordered_map<std::string, Found, StringHash, std::equal_to<>> found;
        // The memo, emptied first when the hierarchy changed since it was filled.
        Memo& Fresh(std::uint64_t now) {
            if (version != now) {
                found.clear();
                version = now;
            }
            return *this;
        }
    };
    struct TypeMemo {
        std::uint64_t version = 0;
        std::vector<void*> found; // T* of the query's type, in hierarchy order
    };

    GameObject* FindFirst(std::string_view key, bool byTag);

    std::function<std::vector<Scene*>()> loadedScenes_;
    std::uint64_t version_ = 1;                                  // memos start at 0, so they fill on first use
    std::unordered_map<std::type_index, TypeMemo> typeMemos_[2]; // [includeInactive]
    Memo<GameObject*> names_;                                    // nullptr: none
    Memo<GameObject*> tags_;
    Memo<std::vector<GameObject*>> tagLists_;
};

} // namespace platform
