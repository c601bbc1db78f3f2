#include "platform/object/SceneBuilder.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/DataError.h"
#include "platform/object/DataJson.h"
#include "platform/object/Fields.h"
#include "platform/object/GameObject.h"
#include "platform/object/Template.h"

namespace platform {
namespace {

const std::vector<std::string_view> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                   "position", "rotation", "scale",    "components",
                                                   "children", "template", "overrides"};

// Paths relative to one object ("" is the object itself).
std::function<GameObject*(std::string_view)> RelativeTo(std::shared_ptr<GameObject*> root) {
    return [root](std::string_view path) -> GameObject* {
        if (!*root) return nullptr;
        if (path.empty() || path == ".") return *root;
        Transform* t = (*root)->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
}

} // namespace

std::vector<GameObject*> SceneBuilder::Build(const nlohmann::json& data, const std::string& file, Transform* parent,
                                             Scene* scene) {
    auto doc = std::make_shared<const nlohmann::json>(data);
    BuildAll([&] {
        if (doc->is_array()) {
            Resolver sceneLevel = [this](std::string_view path) -> GameObject* {
                const size_t slash = path.find('/');
                const std::string_view first = path.substr(0, slash);
                for (GameObject* r : roots_) {
                    if (r->name() != first) continue;
                    if (slash == std::string_view::npos) return r;
                    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
                }
                return nullptr;
            };
            for (const auto& node : *doc) roots_.push_back(BuildObject(doc, node, file, parent, scene, sceneLevel));
        } else {
            roots_.push_back(BuildObject(doc, *doc, file, parent, scene, {}));
        }
    });
    return roots_;
}

GameObject* SceneBuilder::Build(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                const std::string& file, Transform* parent, Scene* scene) {
    GameObject* root = nullptr;
    BuildAll([&] { root = BuildObject(doc, node, file, parent, scene, {}); });
    return root;
}

void SceneBuilder::BuildAll(const std::function<void()>& buildObjects) {
    try {
        buildObjects();
        for (auto& load : loads_) {
            Fields f(*load.data, engine_, load.resolver, load.where);
            try {
                load.component->Load(f);
                f.Finish();
            } catch (const DataError&) {
                throw;
            } catch (const std::exception& e) { // a component's own failure, named like the others
                throw DataError(load.where + ": " + e.what());
            }
        }
    } catch (...) {
        // Nothing half-built is left behind.
        for (auto& t : tops_) {
            if (GameObject* g = t.get()) engine_.DestroyNow(engine_.Detach(*g));
        }
        throw;
    }
}

GameObject* SceneBuilder::BuildObject(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                      const std::string& file, Transform* parent, Scene* scene, Resolver resolver) {
    if (!node.is_object()) throw DataError(file + ": an object must be a JSON object");
    const std::string where = file + ": " + (parent ? parent->gameObject().path() + "/" : std::string());
    const auto nameIt = node.find("name");
    if (nameIt != node.end() && !nameIt->is_string()) throw DataError(where + "an object's \"name\" must be a string");
    const std::string name = nameIt != node.end() ? nameIt->get<std::string>() : "GameObject";
    auto fail = [&](const std::string& what) { return DataError(where + name + ": " + what); };
    for (const auto& [k, v] : node.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), k) == kObjectKeys.end())
            throw fail("unknown key \"" + k + "\"");
    }
    // Children and template instances recurse; the limit keeps hostile data off the stack's end.
    if (nesting_ >= kMaxDataDepth)
        throw fail("objects nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
    ++nesting_;
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{nesting_};

    GameObject* go = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
        // An instance of another template: built from that template's data (its paths relative
        // to its own root), then named, placed and overridden here.
        if (!t->is_string()) throw fail("\"template\" must be a resource path");
        std::shared_ptr<const Template> tmpl;
        try {
            tmpl = engine_.resources().Load<Template>(t->get<std::string>());
        } catch (const DataError& e) {
            throw fail(e.what());
        }
        if (!tmpl) throw fail("no template \"" + t->get<std::string>() + "\"");
        if (tmpl->file() == file || std::find(expanding_.begin(), expanding_.end(), tmpl->file()) != expanding_.end())
            throw fail("template \"" + t->get<std::string>() + "\" includes itself");
        expanding_.push_back(file);
        go = BuildObject(tmpl->data(), *tmpl->data(), tmpl->file(), parent, scene, {});
        expanding_.pop_back();
        if (node.contains("name")) go->SetName(name);
        if (auto o = node.find("overrides"); o != node.end()) {
            if (!o->is_object()) throw fail("\"overrides\" must map component types to fields");
            auto holder = std::make_shared<GameObject*>(go);
            for (const auto& [type, fields] : o->items()) {
                Component* target = nullptr;
                for (const auto& c : go->components()) {
                    if (engine_.registry().NameOf(*c) == type) {
                        target = c.get();
                        break;
                    }
                }
                if (!target) throw fail("override for \"" + type + "\", which the template does not have");
                loads_.push_back({target, doc, &fields, file + ": " + go->path() + ": " + type, RelativeTo(holder)});
            }
        }
    } else {
        go = engine_.Adopt(std::make_unique<GameObject>(engine_, name), parent, scene);
        if (depth_ == 0) tops_.emplace_back(go);
        if (!resolver) resolver = RelativeTo(std::make_shared<GameObject*>(go)); // the root of a template
        if (auto comps = node.find("components"); comps != node.end()) {
            if (!comps->is_array()) throw fail("\"components\" must be an array");
            for (const auto& cd : *comps) {
                if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
                    throw fail("each component needs a \"type\" name");
                }
                const std::string type = cd["type"].get<std::string>();
                auto c = engine_.registry().Create(type);
                if (!c) throw fail("unknown component type \"" + type + "\"");
                bool enabled = true;
                if (auto e = cd.find("enabled"); e != cd.end()) {
                    if (!e->is_boolean()) throw fail(type + ": \"enabled\" must be true or false");
                    enabled = e->get<bool>();
                }
                Component* raw = engine_.Adopt(*go, std::move(c), enabled);
                loads_.push_back({raw, doc, &cd, file + ": " + go->path() + ": " + type, resolver});
            }
        }
    }
    go->SetSourceData(std::shared_ptr<const nlohmann::json>(doc, &node), file);

    auto vec3 = [&](const char* key, Vector3 fallback) {
        auto it = node.find(key);
        if (it == node.end()) return fallback;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            throw fail(std::string("\"") + key + "\" must be [x, y, z]");
        }
        return Vector3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    };
    Transform& tf = go->transform();
    tf.SetLocalPosition(vec3("position", tf.localPosition()));
    if (node.contains("rotation")) tf.SetLocalRotation(Quaternion::Euler(vec3("rotation", {})));
    tf.SetLocalScale(vec3("scale", tf.localScale()));
    if (auto l = node.find("layer"); l != node.end()) {
        const auto layer = l->is_number_integer() ? DataInt(*l) : std::nullopt;
        if (!layer || *layer < 0 || *layer > 31) throw fail("\"layer\" must be 0 to 31");
        go->SetLayer(*layer);
    }
    if (auto tg = node.find("tag"); tg != node.end()) {
        if (!tg->is_string()) throw fail("\"tag\" must be a string");
        go->SetTag(tg->get<std::string>());
    }
    bool active = go->activeSelf();
    if (auto a = node.find("active"); a != node.end()) {
        if (!a->is_boolean()) throw fail("\"active\" must be true or false");
        active = a->get<bool>();
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) throw fail("\"children\" must be an array");
        if (node.contains("template")) resolver = RelativeTo(std::make_shared<GameObject*>(go));
        depth_++;
        for (const auto& child : *children) BuildObject(doc, child, file, &go->transform(), scene, resolver);
        depth_--;
    }
    engine_.SetActiveUnwoken(*go, active);
    return go;
}

} // namespace platform
