#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/Object.h"

namespace platform {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

// Builds objects from JSON object data, as in a template file (one object) or a scene file (an
// array of them): names, tags, layers, active flags, placement, components with their fields,
// children and instances of other templates. Fields load once every object of the build
// exists, so paths in them may point anywhere in the data. No hook runs here (the engine wakes
// what was built); bad data throws DataError naming the file, the object's path and the key, and
// leaves nothing behind. One builder makes one build.
class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}

    // The top objects of `data`, into `scene` or under `parent`. Paths in a scene file start at
    // one of its roots; paths in one object start at that object.
    std::vector<GameObject*> Build(const nlohmann::json& data, const std::string& file, Transform* parent,
                                   Scene* scene);
    // One object from `node`, a part of `doc` (which the object keeps as its source data).
    GameObject* Build(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                      const std::string& file, Transform* parent, Scene* scene);

private:
    using Resolver = std::function<GameObject*(std::string_view)>;
    struct PendingLoad {
        Component* component;
        std::shared_ptr<const nlohmann::json> doc;
        const nlohmann::json* data;
        std::string where;
        Resolver resolver;
    };

    // Runs `buildObjects`, then loads the fields of what it made; on failure destroys it all.
    void BuildAll(const std::function<void()>& buildObjects);
    GameObject* BuildObject(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                            const std::string& file, Transform* parent, Scene* scene, Resolver resolver);

    Engine& engine_;
    std::vector<GameObject*> roots_;    // the top objects of this build, for scene-level paths
    std::vector<PendingLoad> loads_;    // fields to load once everything exists
    std::vector<Ref<GameObject>> tops_; // every top object made so far, to undo a failed build
    int depth_ = 0;
    int nesting_ = 0;                    // objects being built around this one, templates included
    std::vector<std::string> expanding_; // files of the templates being instanced around this one
};

} // namespace platform
