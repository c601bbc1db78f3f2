#include "app/headless/Bot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/FpsLayers.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace headless {
namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kMaxDragPerFrame = 60; // pixels a finger slides in one frame
constexpr int kTapFrames = 2;          // frames down, then up, per shot
constexpr float kSearchTurn = 0.6f;    // degrees a frame while looking for soldiers
constexpr float kMissOffset = 1.5f;    // metres wide of the head for "miss"
constexpr float kWalkPush = 0.8f;      // of the joystick's half size
constexpr float kScopeDistance = 15;   // metres beyond which the scope is used
constexpr float kScopeAimed = 4;       // degrees from the target within which to zoom in
constexpr int kTapCooldown = 20;       // frames between two taps on the scope button

bool ImageShown(platform::Engine& engine, const char* name) {
    const platform::GameObject* go = engine.Find(name);
    const auto* image = go ? go->GetComponent<platform::Image>() : nullptr;
    return image && image->enabled();
}

float Wrap(float degrees) {
    while (degrees > 180)
        degrees -= 360;
    while (degrees < -180)
        degrees += 360;
    return degrees;
}

platform::Vector2 ViewAngles(const platform::Camera& camera) {
    const platform::Vector3 f = camera.transform().forward();
    return {std::atan2(f.x, f.z) * kRadToDeg, std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg};
}

bool IsUnder(const platform::Transform* t, const platform::Transform& root) {
    for (; t; t = t->parent()) {
        if (t == &root) return true;
    }
    return false;
}

bool IsPlayers(const platform::Transform* t) {
    for (; t; t = t->parent()) {
        if (t->gameObject().CompareTag("Player")) return true;
    }
    return false;
}

// The body part of a soldier to aim at, or nothing.
const platform::Collider* Part(const platform::GameObject& soldier, bool head) {
    for (const auto* part : soldier.GetComponentsInChildren<platform::BodyCollider>()) {
        const bool wanted = head ? part->isHead() : part->bodyPart == platform::BodyPart::Chest;
        if (!wanted) continue;
        if (const auto* collider = part->GetComponent<platform::Collider>()) return collider;
    }
    return nullptr;
}
} // namespace

Bot::~Bot() = default;

std::optional<Bot::Aim> Bot::ParseAim(const std::string& word) {
    if (word == "head") return Aim::Head;
    if (word == "body") return Aim::Body;
    if (word == "miss") return Aim::Miss;
    return std::nullopt;
}

void Bot::Start(Aim aim) {
    aim_ = aim;
    active_ = true;
    lastView_.reset();
    lastDrag_ = {};
}

void Bot::Stop() {
    for (Finger* f : {&look_, &fire_, &walk_, &tap_})
        Lift(*f);
    active_ = false;
}

// --- fingers

void Bot::Lift(Finger& finger) {
    if (!finger.down) return;
    engine_.Get<platform::Input>().QueuePointerUp(finger.id, finger.position);
    finger.down = false;
    finger.control.reset();
}

bool Bot::Press(Finger& finger, const char* controlName) {
    if (finger.down) return true;
    platform::GameObject* control = engine_.Find(controlName);
    const auto* rect = control ? control->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return false;
    finger.position = platform::ScreenPointOf(*rect);
    finger.control = control;
    finger.down = true;
    engine_.Get<platform::Input>().QueuePointerDown(finger.id, finger.position);
    return false; // down this frame; it can slide from the next
}

void Bot::MoveBy(Finger& finger, platform::Vector2 pixels) {
    if (!finger.down || pixels.magnitude() < 0.01f) return;
    finger.position += pixels;
    engine_.Get<platform::Input>().QueuePointerMove(finger.id, finger.position);
}

// --- seeing

platform::Vector2 Bot::AngleTo(const platform::Camera& camera, platform::Vector3 point) {
    const platform::Transform& t = camera.transform();
    const platform::Vector3 local = t.rotation().inverse() * (point - t.position());
    const float flat = std::sqrt(local.x * local.x + local.z * local.z);
    return {std::atan2(local.x, local.z) * kRadToDeg, std::atan2(local.y, flat) * kRadToDeg};
}

bool Bot::Visible(const platform::Camera& camera, const platform::SoldierHealth& soldier,
                  platform::Vector3 point) const {
    platform::Vector3 origin = camera.transform().position();
    const platform::Vector3 to = point - origin;
    const float distance = to.magnitude();
    if (distance < 1e-3f) return true;
    const platform::Vector3 dir = to / distance;
    float travelled = 0;
    for (int i = 0; i < 4; ++i) {
        platform::RaycastHit hit;
        if (!platform::Physics::Raycast(engine_, origin, dir, hit, distance - travelled + 0.5f,
                                        platform::FpsLayers::kShotMask)) {
            return true;
        }
        const platform::Transform* struck = hit.collider ? &hit.collider->transform() : hit.transform;
        if (IsUnder(struck, soldier.transform())) return true;
        if (!IsPlayers(struck)) return false;
        // The player's own body: look on from just beyond it.
        const float step = std::max(hit.distance, 0.0f) + 0.5f;
        origin = origin + dir * step;
        travelled += step;
    }
    return false;
}

std::optional<Bot::Target> Bot::FindTarget(const platform::Camera& camera) {
    const platform::Vector3 eye = camera.transform().position();
    std::optional<Target> best;
    float bestDistance = 0;
    for (platform::SoldierHealth* soldier : engine_.FindObjectsOfType<platform::SoldierHealth>()) {
        if (soldier->isDead() || !soldier->isActiveAndEnabled()) continue;
        platform::GameObject& body = soldier->gameObject();
        const platform::Collider* part = Part(body, aim_ != Aim::Body);
        platform::Vector3 point =
            body.transform().position() + platform::Vector3{0, aim_ == Aim::Body ? 1.2f : 1.6f, 0};
        float radius = aim_ == Aim::Body ? 0.2f : 0.1f;
        if (part) {
            const platform::Aabb box = part->bounds();
            point = box.center();
            const platform::Vector3 half = (box.max - box.min) * 0.5f;
            radius = std::max(0.03f, std::min({half.x, half.y, half.z}) * 0.7f);
        }
        const float distance = platform::Vector3::Distance(eye, point);
        if (!Visible(camera, *soldier, point)) continue;
        if (best && distance >= bestDistance) continue;
        Target t;
        t.soldier = &body;
        t.point = point;
        t.tolerance = std::atan2(radius, std::max(distance, 0.1f)) * kRadToDeg;
        if (aim_ == Aim::Miss) {
            t.point = point + camera.transform().right() * kMissOffset;
            t.tolerance = 1.0f;
        }
        best = t;
        bestDistance = distance;
    }
    return best;
}

// --- acting

void Bot::Look(const platform::Camera& camera, platform::Vector2 degrees) {
    const platform::GameObject* pad = engine_.Find("LookPad");
    const auto* rect = pad ? pad->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) {
        Lift(look_);
        return;
    }
    if (!Press(look_, "LookPad")) return;
    platform::Vector2 pixels{degrees.x / degreesPerPixel_.x, degrees.y / degreesPerPixel_.y};
    if (pixels.magnitude() > kMaxDragPerFrame) pixels = pixels.normalized() * kMaxDragPerFrame;
    // Keep the finger well inside the pad: start over from its centre when it has slid far.
    const platform::Vector2 centre = platform::ScreenPointOf(*rect);
    const platform::Rect area = rect->rect();
    const float reach = 0.35f * std::min(area.width, area.height) * platform::CanvasScaleOf(*rect);
    if ((look_.position + pixels - centre).magnitude() > reach) {
        Lift(look_);
        lastDrag_ = {};
        return;
    }
    MoveBy(look_, pixels);
    lastDrag_ = pixels;
    (void)camera;
}

void Bot::Fire(bool onTarget) {
    ++fireFrames_;
    if (!onTarget) {
        if (fire_.down) {
            Lift(fire_);
            fireFrames_ = 0;
        }
        return;
    }
    if (fireFrames_ < kTapFrames) return;
    fireFrames_ = 0;
    if (fire_.down) {
        Lift(fire_);
    } else {
        Press(fire_, "Attack");
    }
}

void Bot::Walk(bool walking) {
    if (!walking) {
        Lift(walk_);
        return;
    }
    if (!Press(walk_, "WalkController")) return;
    const platform::GameObject* stick = walk_.control.get();
    const auto* rect = stick ? stick->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return;
    const platform::Vector2 centre = platform::ScreenPointOf(*rect);
    const float half = 0.5f * std::min(rect->rect().width, rect->rect().height) * platform::CanvasScaleOf(*rect);
    const platform::Vector2 wanted = centre + platform::Vector2{0, kWalkPush * half};
    MoveBy(walk_, wanted - walk_.position);
}

void Bot::Scope(bool wanted) {
    if (tap_.down || tapCooldown_ > 0) return;
    if (!ImageShown(engine_, "Button_Zoom")) return; // no scoped weapon in hand
    if (ImageShown(engine_, "ScopeOverlay") == wanted) return;
    Press(tap_, "Button_Zoom");
    tapCooldown_ = kTapCooldown;
}

void Bot::BeforeFrame() {
    if (!active_) return;
    // The fingers' controls went away (the mission ended, the scene changed): lift them.
    for (Finger* f : {&look_, &fire_, &walk_, &tap_}) {
        if (f->down && (!f->control || !f->control->activeInHierarchy())) Lift(*f);
    }
    if (tap_.down) Lift(tap_); // a tap lasts one frame
    if (tapCooldown_ > 0) --tapCooldown_;
    const platform::Camera* camera = platform::Camera::main();
    if (!camera || !engine_.Find("LookPad")) {
        Fire(false);
        Walk(false);
        Lift(look_);
        return;
    }

    // How far last frame's drag turned the view.
    const platform::Vector2 view = ViewAngles(*camera);
    if (lastView_) {
        const platform::Vector2 turned{Wrap(view.x - lastView_->x), view.y - lastView_->y};
        if (std::fabs(lastDrag_.x) >= 3) {
            const float measured = turned.x / lastDrag_.x;
            if (std::fabs(measured) > 0.002f && std::fabs(measured) < 5) {
                degreesPerPixel_.x = 0.5f * degreesPerPixel_.x + 0.5f * measured;
            }
        }
        if (std::fabs(lastDrag_.y) >= 3) {
            const float measured = turned.y / lastDrag_.y;
            if (std::fabs(measured) > 0.002f && std::fabs(measured) < 5) {
                degreesPerPixel_.y = 0.5f * degreesPerPixel_.y + 0.5f * measured;
            }
        }
    }
    lastView_ = view;
    lastDrag_ = {};

    const std::optional<Target> target = FindTarget(*camera);
    if (!target) {
        Fire(false);
        Scope(false);
        ++searchFrames_;
        Walk(true);
        // Sweep round, bringing the view back to level.
        Look(*camera, {kSearchTurn, -view.y * 0.1f});
        return;
    }
    searchFrames_ = 0;
    Walk(false);
    const platform::Vector2 error = AngleTo(*camera, target->point);
    const float distance = platform::Vector3::Distance(camera->transform().position(), target->point);
    Scope(distance > kScopeDistance && std::fabs(error.x) < kScopeAimed && std::fabs(error.y) < kScopeAimed);
    Look(*camera, error);
    Fire(std::fabs(error.x) <= target->tolerance && std::fabs(error.y) <= target->tolerance);
}

} // namespace headless
