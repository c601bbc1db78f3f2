#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// An object template: an object tree in JSON that the engine instances (a resource, so it is
// loaded by path). Its format:
//   { "name": "Barrel", "tag": "Barrel", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", "size": [1, 2, 1] }, ... ],
//     "children": [ { ...object... }, ... ] }
// An object may instead be an instance of another template, with its own placement and field
// overrides per component type:
//   { "template": "Game/Barrel/Barrel", "name": "Barrel2", "position": [...],
//     "overrides": { "BombHealth": { "maxHealth": 6 } } }
class Template {
public:
    static constexpr std::string_view kExtensions[] = {".json"};
    static std::shared_ptr<Template> LoadFrom(const std::filesystem::path& file, std::string_view path);
    // A template made from data in memory (tests, generated content).
    static std::shared_ptr<Template> FromJson(nlohmann::json data, std::string path, std::string file = "");

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    const std::shared_ptr<const nlohmann::json>& data() const { return data_; }
    // The root object's name.
    std::string name() const;

private:
    std::string path_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> data_;
};

using TemplateRef = std::shared_ptr<const Template>;

} // namespace platform
