#include "mission/MissionTemplates.h"

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"

namespace game {
namespace {

platform::TemplateRef LoadTemplate(platform::Engine& engine, const std::string& path) {
    try {
        return engine.resources().Load<platform::Template>(path);
    } catch (const platform::DataError&) {
        return nullptr;
    }
}

void Collect(platform::Engine& engine, const nlohmann::json& node, const std::string& type, int depth,
             std::vector<nlohmann::json>& out) {
    if (!node.is_object() || depth > 16) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        if (platform::TemplateRef inner = LoadTemplate(engine, t->get<std::string>())) {
            Collect(engine, *inner->data(), type, depth + 1, out);
        }
    }
    if (auto c = node.find("components"); c != node.end() && c->is_array()) {
        for (const auto& comp : *c) {
            if (auto k = comp.find("type"); k != comp.end() && k->is_string() && *k == type) {
                out.push_back(comp);
            }
        }
    }
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array()) {
        for (const auto& child : *ch) Collect(engine, child, type, depth + 1, out);
    }
}

} // namespace

std::vector<nlohmann::json> MissionTemplates::ComponentsOfType(platform::Engine& engine, const platform::Template& tmpl,
                                                               const std::string& type) {
    std::vector<nlohmann::json> out;
    Collect(engine, *tmpl.data(), type, 0, out);
    return out;
}

std::vector<std::string> MissionTemplates::BulletProblems(platform::Engine& engine, const platform::Template& bullet) {
    if (!ComponentsOfType(engine, bullet, "PlayerBulletScript").empty()) return {};
    return {"has no PlayerBulletScript (the shot resolver)"};
}

std::vector<std::string> MissionTemplates::SoldierProblems(platform::Engine& engine,
                                                           const platform::Template& soldier) {
    std::vector<std::string> problems;
    const auto soldiers = ComponentsOfType(engine, soldier, "AIPlayer");
    if (soldiers.empty()) {
        problems.push_back("has no AIPlayer (the game's soldier component)");
    } else if (!soldiers.front().contains("AI_Player")) {
        problems.push_back("its AIPlayer names no AI_Player object, so no damage would reach the soldier");
    }
    if (ComponentsOfType(engine, soldier, "SoldierHealth").empty()) problems.push_back("has no SoldierHealth");
    if (ComponentsOfType(engine, soldier, "BodyCollider").empty()) {
        problems.push_back("has no BodyCollider, so no shot can hit it");
    }
    for (const nlohmann::json& gun : ComponentsOfType(engine, soldier, "SoldierGun")) {
        const auto b = gun.find("bullet");
        if (b == gun.end() || !b->is_string() || b->get<std::string>().empty()) {
            problems.push_back("its SoldierGun names no bullet template");
            continue;
        }
        const std::string path = b->get<std::string>();
        platform::TemplateRef bullet = LoadTemplate(engine, path);
        if (!bullet) {
            problems.push_back("its SoldierGun's bullet template \"" + path + "\" does not exist or is not valid");
            continue;
        }
        const auto resolvers = ComponentsOfType(engine, *bullet, "PlayerBulletScript");
        if (resolvers.empty()) {
            problems.push_back("its bullet template \"" + path + "\" has no PlayerBulletScript (the shot resolver)");
        } else if (auto e = resolvers.front().find("isFromEnemy");
                   e == resolvers.front().end() || !e->is_boolean() || !e->get<bool>()) {
            problems.push_back("its bullet template \"" + path + "\" is not marked isFromEnemy");
        }
    }
    return problems;
}

} // namespace game
