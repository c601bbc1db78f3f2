#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/DataError.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"
#include "platform/resources/Resources.h"

namespace platform {

class Engine;

// A component's fields in scene or template data. A component reads its own keys in Load, each
// with its default beside the read (a key that is absent leaves the value as it is):
//   void Load(Fields& f) override { f.Get("delayTime", delayTime); }
// A key of the wrong type, a reference that leads nowhere, a missing resource or a key nobody
// read is a DataError naming the file, the object's path, the component and the key.
class Fields {
public:
    using Resolver = std::function<GameObject*(std::string_view path)>;

    Fields(const nlohmann::json& data, Engine& engine, Resolver resolver, std::string where);

    Engine& engine() const { return engine_; }
    const std::string& where() const { return where_; }
    bool Has(std::string_view key) const;

    bool Get(std::string_view key, bool& out);
    bool Get(std::string_view key, int& out);
    bool Get(std::string_view key, float& out);
    bool Get(std::string_view key, double& out);
    bool Get(std::string_view key, std::string& out);
    bool Get(std::string_view key, Vector2& out);
    bool Get(std::string_view key, Vector3& out);
    bool Get(std::string_view key, Quaternion& out);  // Euler angles [pitch, yaw, roll]
    bool Get(std::string_view key, Color& out);       // [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA"
    bool Get(std::string_view key, TemplateRef& out); // a template's resource path
    bool Get(std::string_view key, std::vector<std::string>& out);
    bool Get(std::string_view key, std::vector<float>& out);
    bool Get(std::string_view key, std::vector<int>& out);
    // An object by its path from the root of the data being instanced ("" is the root itself).
    bool Get(std::string_view key, Ref<GameObject>& out);
    // A component of a type on the object at a path.
    template <class T>
    bool Get(std::string_view key, Ref<T>& out) {
        Ref<GameObject> go;
        if (!Get(key, go)) return false;
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (go && !c) Fail(key, "the object there has no component of the needed type");
        out = c;
        return true;
    }
    template <class T>
    bool Get(std::string_view key, std::vector<Ref<T>>& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return false;
        if (!v->is_array()) Fail(key, "expected an array of object paths");
        out.clear();
        for (const auto& item : *v) {
            if (!item.is_string()) Fail(key, "expected an array of object paths");
            GameObject* go = resolver_(item.get<std::string>());
            if (!go) Fail(key, "no object at path \"" + item.get<std::string>() + "\"");
            if constexpr (std::is_same_v<T, GameObject>) {
                out.emplace_back(go);
            } else {
                T* c = go->GetComponent<T>();
                if (!c) Fail(key, "the object \"" + item.get<std::string>() + "\" has no component of the needed type");
                out.emplace_back(c);
            }
        }
        return true;
    }
    // A resource of type R by its path ("" or null leaves no resource).
    template <class R>
    bool GetResource(std::string_view key, std::shared_ptr<const R>& out);
    template <class R>
    bool GetResources(std::string_view key, std::vector<std::shared_ptr<const R>>& out);
    // An enumeration by the name of its value.
    template <class E>
    bool GetEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
        std::string name;
        if (!Get(key, name)) return false;
        for (const auto& [n, v] : names) {
            if (n == name) {
                out = v;
                return true;
            }
        }
        Fail(key, "unknown value \"" + name + "\"");
    }

    // --- numbers with a rule
    // A read and its check in one call, the default beside the read. The rule holds for the
    // value whether it was read or kept its default, and NaN or an infinity never passes. Each
    // rule has one wording: "must be above 0", "must be 0 or more", "must be from 0 to 1".
    // A Vector2 or Vector3 is a size: the rule is for every side ("every side must be 0 or more").
    template <class T>
    bool GetAbove(std::string_view key, T& out, double bound, std::string_view boundName = {}) {
        const bool read = Get(key, out);
        RequireAbove(key, out, bound, boundName);
        return read;
    }
    template <class T>
    bool GetAtLeast(std::string_view key, T& out, double bound, std::string_view boundName = {}) {
        const bool read = Get(key, out);
        RequireAtLeast(key, out, bound, boundName);
        return read;
    }
    template <class T>
    bool GetRange(std::string_view key, T& out, double lo, double hi) {
        const bool read = Get(key, out);
        RequireRange(key, out, lo, hi);
        return read;
    }
    // The same rules for a value already read. With `boundName` the bound is another field's
    // value and the message names that field ("must be minTime or more").
    void RequireAbove(std::string_view key, double value, double bound, std::string_view boundName = {}) const;
    void RequireAtLeast(std::string_view key, double value, double bound, std::string_view boundName = {}) const;
    void RequireBelow(std::string_view key, double value, double bound) const; // "must be below 180"
    void RequireRange(std::string_view key, double value, double lo, double hi) const;
    void RequireAbove(std::string_view key, const Vector2& size, double bound, std::string_view boundName = {}) const;
    void RequireAtLeast(std::string_view key, const Vector3& size, double bound, std::string_view boundName = {}) const;

    // The raw value, for components with structured fields; marks the key as read.
    const nlohmann::json* Raw(std::string_view key) { return Find(key); }

    // Reports every key that no Get read.
    void Finish() const;
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

private:
    const nlohmann::json* Find(std::string_view key);
    std::shared_ptr<const void>
    LoadResource(std::string_view key, const std::string& path,
                 const std::function<std::shared_ptr<const void>(const std::string&)>& load);

    const nlohmann::json& data_;
    Engine& engine_;
    Resources& resources_; // the engine's, where resource fields load from
    Resolver resolver_;
    std::string where_;
    std::set<std::string, std::less<>> read_;
};

template <class R>
bool Fields::GetResource(std::string_view key, std::shared_ptr<const R>& out) {
    std::string path;
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (v->is_null()) {
        out = nullptr;
        return true;
    }
    if (!v->is_string()) Fail(key, "expected a resource path");
    path = v->get<std::string>();
    if (path.empty()) {
        out = nullptr;
        return true;
    }
    std::shared_ptr<const R> r;
    try {
        r = resources_.Load<R>(path);
    } catch (const DataError& e) {
        Fail(key, e.what());
    }
    if (!r) Fail(key, "no resource at \"" + path + "\"");
    out = std::move(r);
    return true;
}

template <class R>
bool Fields::GetResources(std::string_view key, std::vector<std::shared_ptr<const R>>& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_array()) Fail(key, "expected an array of resource paths");
    out.clear();
    for (const auto& item : *v) {
        if (!item.is_string()) Fail(key, "expected an array of resource paths");
        std::shared_ptr<const R> r;
        try {
            r = resources_.Load<R>(item.get<std::string>());
        } catch (const DataError& e) {
            Fail(key, e.what());
        }
        if (!r) Fail(key, "no resource at \"" + item.get<std::string>() + "\"");
        out.push_back(std::move(r));
    }
    return true;
}

} // namespace platform
