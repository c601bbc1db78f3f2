#include "app/desktop/StandInComponent.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/object/Fields.h"

namespace desktop {
namespace {

using TypeKeys = std::map<std::string, std::set<std::string>>;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw platform::DataError("cannot read " + file.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw platform::DataError(file.string() + ": " + e.what());
    }
}

void AddKeys(const std::string& type, const nlohmann::json& fields, TypeKeys& out) {
    auto& keys = out[type];
    if (!fields.is_object()) return;
    for (const auto& [key, value] : fields.items()) {
        if (key != "type" && key != "enabled") keys.insert(key);
    }
}

void Collect(const nlohmann::json& node, const std::filesystem::path& dataDir, TypeKeys& out,
             std::set<std::string>& templates) {
    if (node.is_array()) {
        for (const auto& n : node) Collect(n, dataDir, out, templates);
        return;
    }
    if (!node.is_object()) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string() && templates.insert(*t).second) {
        Collect(ReadJson(dataDir / (t->get<std::string>() + ".json")), dataDir, out, templates);
    }
    if (auto c = node.find("components"); c != node.end() && c->is_array()) {
        for (const auto& comp : *c) {
            if (comp.is_object() && comp.contains("type") && comp["type"].is_string()) AddKeys(comp["type"], comp, out);
        }
    }
    if (auto o = node.find("overrides"); o != node.end() && o->is_object()) {
        for (const auto& [type, fields] : o->items()) AddKeys(type, fields, out);
    }
    for (const char* key : {"children", "objects"}) {
        if (auto ch = node.find(key); ch != node.end()) Collect(*ch, dataDir, out, templates);
    }
}

} // namespace

void StandInComponent::Load(platform::Fields& f) {
    for (const std::string& key : keys_) f.Raw(key);
}

std::vector<std::string> StandInComponent::RegisterMissing(platform::Engine& engine,
                                                           const std::filesystem::path& dataDir,
                                                           const std::string& scene) {
    TypeKeys types;
    std::set<std::string> templates;
    Collect(ReadJson(dataDir / "Scenes" / (scene + ".json")), dataDir, types, templates);
    std::vector<std::string> missing;
    for (const auto& [type, keys] : types) {
        if (engine.registry().Contains(type)) continue;
        missing.push_back(type);
        engine.registry().Add(type, typeid(StandInComponent),
                              [type, keys] { return std::make_unique<StandInComponent>(type, keys); });
    }
    return missing;
}

} // namespace desktop
