#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Template.h"

namespace platform {

// A pool of reusable instances of templates (the scene's "Spawn Pool" object). Spawn hands out a
// despawned instance of the template if there is one, else instances a new one; Despawn
// deactivates an instance and keeps it under the pool's object for the next Spawn.
//
// Every Spawn runs the instance's OnEnable again (a reused instance is deactivated and
// activated), after it has been parented and placed, so OnEnable sees the spawn placement. A new
// instance's Awake also runs then, not before.
//
// Instances are told apart per template by the template's resource path. An instance destroyed
// by someone else simply drops out of the pool.
//
// Data:
//   "prewarm": [ { "template": "Game/Bullet/EnemyBullet", "count": 10 }, ... ]
// instances made (despawned, not yet awake) when the pool wakes.
class SpawnPool : public Component {
public:
    struct PrewarmEntry {
        TemplateRef prefab;
        int count = 0;
    };

    // --- data
    std::vector<PrewarmEntry> prewarm; // instances made when the pool wakes

    // --- spawning
    // An active instance of `prefab` placed at the world position and rotation, a child of
    // `parent` (nullptr: a root of the pool's scene). nullptr (and an error logged) when the
    // template cannot be instanced.
    GameObject* Spawn(const Template& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // The same at the template's own placement.
    GameObject* Spawn(const Template& prefab, Transform* parent = nullptr);
    // Deactivates a spawned instance and keeps it under the pool. False (and an error logged) for
    // an object the pool did not spawn; false for one already despawned.
    bool Despawn(GameObject* instance);
    // Despawns every instance the pool has out.
    void DespawnAll();
    // Whether `instance` is out of this pool now (spawned and not despawned since).
    bool IsSpawned(const GameObject* instance) const;

    // --- counts per template (for tests and diagnostics)
    int SpawnedCount(const Template& prefab) const;
    int DespawnedCount(const Template& prefab) const;

    void Load(Fields& fields) override;
    void Awake() override;

private:
    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };
    struct Kind {
        std::vector<Ref<GameObject>> idle; // despawned, reused last-despawned first
        Placement home;                    // the template's own placement
        bool homeKnown = false;
    };
    struct Record {
        Ref<GameObject> object;
        Kind* kind = nullptr; // its template's (the map's entries stay where they are)
        bool spawned = false;
        unsigned long long order = 0; // creation order, for repeatable sweeps
    };

    // Keys hash as string views, so a look-up builds no string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using KeyBuffer = std::array<char, 24>;
    // The template's path, or for one made in memory "#" and its address, written in `buffer`.
    static std::string_view KeyOf(const Template& prefab, KeyBuffer& buffer);
    // The entry of the template (made on its first use).
    Kind& KindOf(const Template& prefab);
    const Kind* FindKind(const Template& prefab) const;
    // A new instance, inactive, under the pool; nullptr when the template is bad.
    GameObject* MakeInstance(const Template& prefab, Kind& kind);
    GameObject* TakeIdle(Kind& kind);
    Transform& Staging();
    Record* Find(const GameObject* instance);
    const Record* Find(const GameObject* instance) const;
    void ForgetDestroyed();

    std::unordered_map<std::string, Kind, KeyHash, std::equal_to<>> kinds_;
    std::unordered_map<const GameObject*, Record> records_;
    unsigned long long made_ = 0;
    Ref<GameObject> staging_; // an inactive child where new instances are built without waking
};

} // namespace platform
