#pragma once

// A soldier's body for the kit tests: a model object with a ragdoll manager over eleven body
// parts on layer 10, each with its collider, about 1.8 m tall with its feet at the model's origin.

#include <string>

#include <nlohmann/json.hpp>

namespace kittest {

using nlohmann::json;

struct PartDesc {
    const char* name;
    const char* bodyPart;
    const char* side;
    float position[3]; // local, from the parent part
    float multiplier;
};

// The collider of each kind of part, in the part's own space.
inline json PartCollider(const std::string& bodyPart) {
    auto capsule = [](float centerY, float radius, float height) {
        return json{{"type", "CapsuleCollider"}, {"center", {0, centerY, 0}}, {"radius", radius}, {"height", height}};
    };
    if (bodyPart == "Hips") return {{"type", "BoxCollider"}, {"size", {0.34f, 0.2f, 0.22f}}};
    if (bodyPart == "Chest")
        return {{"type", "BoxCollider"}, {"center", {0, 0.25f, 0}}, {"size", {0.38f, 0.5f, 0.24f}}};
    if (bodyPart == "Head") return {{"type", "SphereCollider"}, {"center", {0, 0.12f, 0}}, {"radius", 0.12f}};
    if (bodyPart == "UpperArm") return capsule(-0.15f, 0.05f, 0.3f);
    if (bodyPart == "LowerArm") return capsule(-0.14f, 0.045f, 0.28f);
    if (bodyPart == "UpperLeg") return capsule(-0.22f, 0.075f, 0.44f);
    return capsule(-0.22f, 0.065f, 0.44f); // LowerLeg
}

inline json Part(const PartDesc& p, json children = json::array(), json extra = json::array()) {
    json components = json::array();
    components.push_back(
        {{"type", "BodyCollider"}, {"bodyPart", p.bodyPart}, {"side", p.side}, {"damageMultiplier", p.multiplier}});
    components.push_back(PartCollider(p.bodyPart));
    for (auto& c : extra) components.push_back(c);
    return {{"name", p.name},
            {"layer", 10},
            {"position", {p.position[0], p.position[1], p.position[2]}},
            {"components", components},
            {"children", children}};
}

// The model object: Hips / Chest / Head, arms from the chest, legs from the hips. The right
// lower arm holds "Gun/Muzzle" pointing forward (+Z).
inline json Body(json modelComponents = json::array()) {
    json components = json::array({{{"type", "RagdollManager"}}});
    for (auto& c : modelComponents) components.push_back(c);
    json gun = {{"name", "Gun"},
                {"position", {0, -0.25f, 0.1f}},
                {"children", {{{"name", "Muzzle"}, {"position", {0, 0, 0.5f}}}}}};
    json leftArm = Part({"LeftUpperArm", "UpperArm", "Left", {-0.25f, 0.4f, 0}, 0.5f},
                        {Part({"LeftLowerArm", "LowerArm", "Left", {0, -0.3f, 0}, 0.4f})});
    json rightArm = Part({"RightUpperArm", "UpperArm", "Right", {0.25f, 0.4f, 0}, 0.5f},
                         {Part({"RightLowerArm", "LowerArm", "Right", {0, -0.3f, 0}, 0.4f}, {gun})});
    json chest = Part({"Chest", "Chest", "Center", {0, 0.25f, 0}, 1},
                      {Part({"Head", "Head", "Center", {0, 0.5f, 0}, 4}), leftArm, rightArm});
    json leftLeg = Part({"LeftUpperLeg", "UpperLeg", "Left", {-0.12f, -0.05f, 0}, 0.6f},
                        {Part({"LeftLowerLeg", "LowerLeg", "Left", {0, -0.45f, 0}, 0.5f})});
    json rightLeg = Part({"RightUpperLeg", "UpperLeg", "Right", {0.12f, -0.05f, 0}, 0.6f},
                         {Part({"RightLowerLeg", "LowerLeg", "Right", {0, -0.45f, 0}, 0.5f})});
    json hips = Part({"Hips", "Hips", "Center", {0, 1.0f, 0}, 1}, {chest, leftLeg, rightLeg});
    return {{"name", "Model"}, {"components", components}, {"children", {hips}}};
}

} // namespace kittest
