#include "platform/kits/pool/SpawnPool.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace platform {

void SpawnPool::Load(Fields& f) {
    const nlohmann::json* list = f.Raw("prewarm");
    if (!list) return;
    if (!list->is_array()) f.Fail("prewarm", "expected an array of { \"template\": path, \"count\": n }");
    prewarm.clear();
    for (const auto& item : *list) {
        if (!item.is_object() || !item.contains("template") || !item["template"].is_string()) {
            f.Fail("prewarm", "each entry needs a \"template\" path");
        }
        const std::string path = item["template"].get<std::string>();
        int count = 1;
        if (auto c = item.find("count"); c != item.end()) {
            if (!c->is_number_integer() || c->get<int>() < 0) {
                f.Fail("prewarm", "\"count\" of \"" + path + "\" must be a whole number of 0 or more");
            }
            count = c->get<int>();
        }
        for (const auto& [k, v] : item.items()) {
            if (k != "template" && k != "count")
                f.Fail("prewarm", "unknown key \"" + k + "\" in the entry of \"" + path + "\"");
        }
        TemplateRef prefab;
        try {
            prefab = f.engine().resources().Load<Template>(path);
        } catch (const DataError& e) {
            f.Fail("prewarm", e.what());
        }
        if (!prefab) f.Fail("prewarm", "no template \"" + path + "\"");
        prewarm.push_back({std::move(prefab), count});
    }
}

void SpawnPool::Awake() {
    for (const PrewarmEntry& entry : prewarm) {
        if (!entry.prefab) continue;
        Kind& kind = KindOf(*entry.prefab);
        for (int i = 0; i < entry.count; ++i) {
            GameObject* go = MakeInstance(*entry.prefab, kind);
            if (!go) break;
            kind.idle.emplace_back(go);
        }
    }
}

std::string_view SpawnPool::KeyOf(const Template& prefab, KeyBuffer& buffer) {
    // Templates made in memory may have no path; their identity is then their address.
    if (!prefab.path().empty()) return prefab.path();
    buffer[0] = '#';
    const auto end =
        std::to_chars(buffer.data() + 1, buffer.data() + buffer.size(), reinterpret_cast<std::uintptr_t>(&prefab)).ptr;
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

SpawnPool::Kind& SpawnPool::KindOf(const Template& prefab) {
    KeyBuffer buffer;
    const std::string_view key = KeyOf(prefab, buffer);
    if (const auto it = kinds_.find(key); it != kinds_.end()) return it->second;
    return kinds_.emplace(std::string(key), Kind{}).first->second;
}

const SpawnPool::Kind* SpawnPool::FindKind(const Template& prefab) const {
    KeyBuffer buffer;
    const auto it = kinds_.find(KeyOf(prefab, buffer));
    return it == kinds_.end() ? nullptr : &it->second;
}

Transform& SpawnPool::Staging() {
    if (!staging_) {
        GameObject* s = engine().CreateGameObject("Pool Staging", &transform());
        s->SetActive(false);
        staging_ = s;
    }
    return staging_->transform();
}

GameObject* SpawnPool::MakeInstance(const Template& prefab, Kind& kind) {
    GameObject* go = engine().Instantiate(prefab, &Staging());
    if (!go) return nullptr;
    if (!kind.homeKnown) {
        kind.home = {go->transform().localPosition(), go->transform().localRotation()};
        kind.homeKnown = true;
    }
    go->SetActive(false);
    go->transform().SetParent(&transform(), false);
    if (++made_ % 64 == 0) ForgetDestroyed();
    records_[go] = Record{go, &kind, false, made_};
    return go;
}

GameObject* SpawnPool::TakeIdle(Kind& kind) {
    while (!kind.idle.empty()) {
        GameObject* go = kind.idle.back().get();
        kind.idle.pop_back();
        if (go && !go->isDestroying()) return go;
    }
    return nullptr;
}

GameObject* SpawnPool::Spawn(const Template& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    Kind& kind = KindOf(prefab);
    GameObject* go = TakeIdle(kind);
    if (!go) go = MakeInstance(prefab, kind);
    if (!go) return nullptr;
    // Inactive while it moves, so that OnEnable runs once, in place.
    go->SetActive(false);
    go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(position, rotation);
    records_[go].spawned = true;
    go->SetActive(true);
    return go;
}

GameObject* SpawnPool::Spawn(const Template& prefab, Transform* parent) {
    Kind& kind = KindOf(prefab);
    if (!kind.homeKnown) {
        // The first instance tells the template's placement.
        GameObject* go = MakeInstance(prefab, kind);
        if (!go) return nullptr;
        kind.idle.emplace_back(go);
    }
    return Spawn(prefab, kind.home.position, kind.home.rotation, parent);
}

SpawnPool::Record* SpawnPool::Find(const GameObject* instance) {
    auto it = records_.find(instance);
    if (it == records_.end()) return nullptr;
    // The address of a destroyed instance may have been reused by another object.
    if (it->second.object.get() != instance) {
        records_.erase(it);
        return nullptr;
    }
    return &it->second;
}

const SpawnPool::Record* SpawnPool::Find(const GameObject* instance) const {
    auto it = records_.find(instance);
    if (it == records_.end() || it->second.object.get() != instance) return nullptr;
    return &it->second;
}

bool SpawnPool::Despawn(GameObject* instance) {
    if (!instance) return false;
    Record* r = Find(instance);
    if (!r) {
        Log::Error("SpawnPool " + gameObject().path() + ": cannot despawn \"" + instance->path() +
                   "\", which this pool did not spawn");
        return false;
    }
    if (!r->spawned) return false;
    r->spawned = false;
    instance->SetActive(false);
    instance->transform().SetParent(&transform(), false);
    r->kind->idle.emplace_back(instance);
    return true;
}

void SpawnPool::DespawnAll() {
    std::vector<const Record*> out;
    for (const auto& [ptr, r] : records_) {
        if (r.spawned && r.object) out.push_back(&r);
    }
    std::sort(out.begin(), out.end(), [](const Record* a, const Record* b) { return a->order < b->order; });
    std::vector<GameObject*> objects;
    for (const Record* r : out) objects.push_back(r->object.get());
    for (GameObject* go : objects) Despawn(go);
}

void SpawnPool::ForgetDestroyed() {
    std::erase_if(records_, [](const auto& entry) { return entry.second.object.get() != entry.first; });
    for (auto& [key, kind] : kinds_) std::erase_if(kind.idle, [](const Ref<GameObject>& r) { return !r; });
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
    const Record* r = instance ? Find(instance) : nullptr;
    return r && r->spawned;
}

int SpawnPool::SpawnedCount(const Template& prefab) const {
    const Kind* kind = FindKind(prefab);
    int n = 0;
    for (const auto& [ptr, r] : records_) {
        if (r.spawned && r.kind == kind && r.object) ++n;
    }
    return n;
}

int SpawnPool::DespawnedCount(const Template& prefab) const {
    const Kind* kind = FindKind(prefab);
    if (!kind) return 0;
    int n = 0;
    for (const auto& ref : kind->idle) {
        if (ref && !ref->isDestroying()) ++n;
    }
    return n;
}

} // namespace platform
