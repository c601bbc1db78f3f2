#include "app/host/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/FpsLayers.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace host {
namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kMaxDragPerFrame = 60;           // pixels a finger slides in one frame
constexpr int kTapFrames = 2;                    // frames down, then up, per shot
constexpr float kSearchTurn = 0.6f;              // degrees a frame while looking for soldiers
constexpr float kMissRise = 0.45f;               // "miss" aims this far above the head per metre away (24 degrees)
constexpr float kWalkPush = 0.8f;                // of the joystick's half size
constexpr float kScopeAimed = 4;                 // degrees from the target within which to zoom in
constexpr float kScopeLost = 10;                 // degrees off the target beyond which to zoom out again
constexpr int kScopeLinger = 60;                 // frames the scope stays up after the target went out of sight
constexpr float kHeldPreference = 0.7f;          // the soldier already aimed at counts as this much nearer
constexpr float kTurnChange = 4;                 // most a measured turn per pixel may differ from the last
constexpr int kShotSettleFrames = 30;            // frames a shot's kick takes to settle
constexpr int kZoomSettleFrames = 15;            // frames the scope takes to zoom in or out
constexpr int kTapCooldown = 20;                 // frames between two taps on the scope button
constexpr int kChoiceCooldown = 15;              // frames for the weapon panel to open or a weapon to come out
constexpr int kChoiceAttempts = 6;               // taps on a weapon that does not come out before it is given up
constexpr int kSoldierRefresh = 30;              // frames between two looks for soldiers that have appeared
constexpr int kReplan = 60;                      // frames between two plans of the way to the soldiers
constexpr float kHuntTurn = 8;                   // degrees a frame at most while turning along the way
constexpr float kHuntFacing = 40;                // degrees off the way within which the bot walks on
constexpr int kSidestepFrames = 40;              // frames spent stepping aside when stuck
constexpr int kDrawOutFrames = 8 * 60;           // frames with nobody in sight before a shot to draw them out
constexpr int kDrawOutShot = 2 * kTapFrames + 1; // frames of that shot: press, release

// The weapons the bot fights with, best first: the scoped rifles, then the rest.
constexpr std::array kPreferredWeapons{"AWM",  "Barrett", "M4A1",   "SCAR",  "AK47",
                                       "M249", "MG42",    "Deagle", "Glock", "Shotgun"};

bool ImageShown(const platform::GameObject* go) {
    const auto* image = go ? go->GetComponent<platform::Image>() : nullptr;
    return image && image->enabled();
}

// The first active object of that name below root.
platform::GameObject* FindUnder(const platform::GameObject& root, std::string_view name) {
    for (const platform::Transform* child : root.transform().children()) {
        platform::GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (go.name() == name) return &go;
        if (platform::GameObject* found = FindUnder(go, name)) return found;
    }
    return nullptr;
}

// "5/20" of the HUD's ammunition text, tags taken away.
std::optional<std::pair<int, int>> ParseAmmo(const std::string& richText) {
    const std::string plain = platform::RichText::StripTags(richText);
    int loaded = 0;
    int reserve = 0;
    if (std::sscanf(plain.c_str(), "%d/%d", &loaded, &reserve) != 2) return std::nullopt;
    return std::pair{loaded, reserve};
}

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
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

// A soldier still in the fight.
platform::SoldierHealth* Alive(const platform::Ref<platform::SoldierHealth>& ref) {
    platform::SoldierHealth* soldier = ref.get();
    return soldier && !soldier->isDead() && soldier->isActiveAndEnabled() ? soldier : nullptr;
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

Bot::Bot(platform::Engine& engine) : engine_(engine) {}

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
    emptyWeapons_.clear();
    choiceAttempts_ = 0;
    route_.Clear();
    soldiers_.clear();
    frame_ = 0;
    quietFrames_ = 0;
    unseenFrames_ = 0;
    scopeWanted_ = false;
    settleFrames_ = 0;
    held_.reset();
}

void Bot::Stop() {
    for (Finger* f : {&look_, &fire_, &walk_, &tap_}) Lift(*f);
    active_ = false;
}

// --- the scene

platform::GameObject* Bot::Control(platform::Ref<platform::GameObject>& cache, const char* name) {
    if (!cache || !cache->activeInHierarchy()) cache = engine_.Find(name);
    return cache.get();
}

const platform::Camera* Bot::MainCamera() {
    // What Camera::main() would find, without a look through the scene's tags each frame.
    const platform::Camera* kept = camera_.get();
    if (kept && kept->isActiveAndEnabled() && kept->gameObject().CompareTag("MainCamera")) return kept;
    camera_ = platform::Camera::main();
    return camera_.get();
}

void Bot::RefreshSoldiers() {
    if (frame_ % kSoldierRefresh != 0 && !soldiers_.empty()) return;
    soldiers_.clear();
    for (platform::SoldierHealth* soldier : engine_.FindObjectsOfType<platform::SoldierHealth>())
        soldiers_.push_back({soldier, {}});
}

const platform::Collider* Bot::AimedPart(Soldier& soldier) const {
    const platform::Collider* kept = soldier.part.get();
    if (kept && kept->gameObject().activeInHierarchy()) return kept;
    const platform::Collider* found = Part(soldier.health->gameObject(), aim_ != Aim::Body);
    soldier.part = found;
    return found;
}

// --- fingers

void Bot::Lift(Finger& finger) {
    if (!finger.down) return;
    engine_.Get<platform::Input>().QueuePointerUp(finger.id, finger.position);
    finger.down = false;
    finger.control.reset();
}

bool Bot::Press(Finger& finger, platform::GameObject* control) {
    if (finger.down) return true;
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

void Bot::Tap(platform::GameObject* control, int cooldownFrames) {
    if (tap_.down || tapCooldown_ > 0 || !control) return;
    Press(tap_, control);
    tapCooldown_ = cooldownFrames;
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
    float bestRank = 0;
    for (Soldier& seen : soldiers_) {
        platform::SoldierHealth* soldier = Alive(seen.health);
        if (!soldier) continue;
        platform::GameObject& body = soldier->gameObject();
        const platform::Collider* part = AimedPart(seen);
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
        // Stay with the soldier in the sights unless another is much nearer: swinging between
        // two at about the same distance wastes the aim on both.
        const float rank = &body == held_.get() ? distance * kHeldPreference : distance;
        if (best && rank >= bestRank) continue;
        if (!Visible(camera, *soldier, point)) continue;
        Target t;
        t.soldier = &body;
        t.point = point;
        t.tolerance = std::atan2(radius, std::max(distance, 0.1f)) * kRadToDeg;
        if (aim_ == Aim::Miss) {
            // Well over the head, into the sky: wider than any weapon's spread.
            t.point = point + platform::Vector3{0, std::max(1.5f, distance * kMissRise), 0};
            t.tolerance = 1.0f;
        }
        best = t;
        bestRank = rank;
    }
    held_ = best ? best->soldier : platform::Ref<platform::GameObject>();
    return best;
}

void Bot::MeasureTurn(platform::Vector2 view, bool scoped) {
    // A shot kicks the view and it settles back by itself, the scope narrows the view over a
    // few frames: no measure of the fingers' turn until the view is steady again.
    if (scoped != scoped_) settleFrames_ = std::max(settleFrames_, kZoomSettleFrames);
    scoped_ = scoped;
    if (settleFrames_ > 0) --settleFrames_;
    if (lastView_ && settleFrames_ == 0) {
        const platform::Vector2 turned{Wrap(view.x - lastView_->x), view.y - lastView_->y};
        const auto measure = [](float drag, float turn, float& perPixel) {
            if (std::fabs(drag) < 3) return;
            const float measured = turn / drag;
            // Far more or less than last time is something else turning the view (a hit).
            const float ratio = measured / perPixel;
            if (ratio > 1 / kTurnChange && ratio < kTurnChange) perPixel = 0.5f * perPixel + 0.5f * measured;
        };
        measure(lastDrag_.x, turned.x, degreesPerPixel_[scoped].x);
        measure(lastDrag_.y, turned.y, degreesPerPixel_[scoped].y);
    }
    lastView_ = view;
    lastDrag_ = {};
}

// --- acting

void Bot::Look(platform::Vector2 degrees) {
    platform::GameObject* pad = Control(lookPad_, "LookPad");
    const auto* rect = pad ? pad->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) {
        Lift(look_);
        return;
    }
    if (!Press(look_, pad)) return;
    const platform::Vector2 perPixel = degreesPerPixel_[scoped_];
    platform::Vector2 pixels{degrees.x / perPixel.x, degrees.y / perPixel.y};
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
        Press(fire_, Control(attack_, "Attack"));
        settleFrames_ = kShotSettleFrames;
    }
}

void Bot::Walk(platform::Vector2 push) {
    if (push.magnitude() < 0.01f) {
        Lift(walk_);
        return;
    }
    if (!Press(walk_, Control(joystick_, "WalkController"))) return;
    const platform::GameObject* stick = walk_.control.get();
    const auto* rect = stick ? stick->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return;
    const platform::Vector2 centre = platform::ScreenPointOf(*rect);
    const float half = 0.5f * std::min(rect->rect().width, rect->rect().height) * platform::CanvasScaleOf(*rect);
    const platform::Vector2 wanted = centre + push * (kWalkPush * half);
    MoveBy(walk_, wanted - walk_.position);
}

bool Bot::HasScope() { return ImageShown(Control(zoomButton_, "Button_Zoom")); }

bool Bot::Scoped() { return ImageShown(Control(scopeOverlay_, "ScopeOverlay")); }

void Bot::Scope(bool wanted) {
    if (!HasScope()) return;
    if (Scoped() == wanted) return;
    Tap(zoomButton_.get(), kTapCooldown);
}

// --- weapons

std::optional<Bot::WeaponReading> Bot::ReadWeapon() {
    const platform::GameObject* plane = Control(gamePlane_, "GamePlane");
    if (!plane) return std::nullopt;
    if (!hudWeaponName_ || !hudWeaponName_->activeInHierarchy()) hudWeaponName_ = FindUnder(*plane, "Text_WeaponName");
    if (!hudAmmo_ || !hudAmmo_->activeInHierarchy()) hudAmmo_ = FindUnder(*plane, "Text_Bullet");
    const auto* name = hudWeaponName_ ? hudWeaponName_->GetComponent<platform::Text>() : nullptr;
    const auto* ammo = hudAmmo_ ? hudAmmo_->GetComponent<platform::Text>() : nullptr;
    if (!name || !ammo || !name->enabled() || name->text.empty()) return std::nullopt;
    if (ammo->text != ammoText_) {
        ammoText_ = ammo->text;
        ammoCounts_ = ParseAmmo(ammoText_);
    }
    if (!ammoCounts_) return std::nullopt;
    return WeaponReading{name->text, ammoCounts_->first, ammoCounts_->second};
}

platform::GameObject* Bot::ChoiceItem(const std::string& weaponName) {
    const platform::GameObject* panel = choicePanel_.get();
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    for (const auto* text : panel->GetComponentsInChildren<platform::Text>()) {
        if (text->gameObject().name() != "Text_WeaponName" || text->text != weaponName) continue;
        const platform::Transform* item = text->transform().parent();
        return item ? &item->gameObject() : nullptr;
    }
    return nullptr;
}

bool Bot::ChooseWeapon() {
    const std::optional<WeaponReading> held = ReadWeapon();
    if (!held) return false;
    if (held->empty()) {
        emptyWeapons_.insert(held->name);
    } else {
        emptyWeapons_.erase(held->name); // a pick-up brought ammunition back
    }
    const auto wanted = std::find_if(kPreferredWeapons.begin(), kPreferredWeapons.end(),
                                     [&](const char* name) { return !emptyWeapons_.contains(name); });
    if (!choicePanel_) choicePanel_ = engine_.Find("WeaponChooseInGame");
    const bool panelOpen = choicePanel_ && choicePanel_->activeInHierarchy();
    if (wanted == kPreferredWeapons.end() || held->name == *wanted) {
        choiceAttempts_ = 0;
        return panelOpen; // a panel left open closes when a weapon is tapped; wait for that
    }
    if (tap_.down || tapCooldown_ > 0) return true;
    if (!panelOpen) {
        Tap(Control(changeWeapon_, "Button_ChangeWeapon"), kChoiceCooldown);
        return tapCooldown_ > 0;
    }
    platform::GameObject* item = ChoiceItem(*wanted);
    if (!item || ++choiceAttempts_ > kChoiceAttempts) {
        // Not offered, or it never comes out: fight with the next one.
        emptyWeapons_.insert(*wanted);
        choiceAttempts_ = 0;
        return true;
    }
    Tap(item, kChoiceCooldown);
    return true;
}

// --- moving

void Bot::Hunt(const platform::Camera& camera, platform::Vector2 view) {
    const platform::GameObject* player = Control(player_, "Player");
    const platform::SoldierHealth* nearest = nullptr;
    float nearestDistance = 0;
    const platform::Vector3 feet = player ? player->transform().position() : camera.transform().position();
    for (const Soldier& seen : soldiers_) {
        const platform::SoldierHealth* soldier = Alive(seen.health);
        if (!soldier) continue;
        const float d = platform::Vector3::Distance(feet, soldier->transform().position());
        if (!nearest || d < nearestDistance) {
            nearest = soldier;
            nearestDistance = d;
        }
    }
    auto* surface = engine_.Find<platform::NavMeshSurface>();
    const auto mesh = surface ? surface->navMesh() : nullptr;
    if (!player || !mesh || !nearest) {
        // Nowhere known to go: sweep round walking, bringing the view back to level.
        Walk({0, 1});
        Look({kSearchTurn, -view.y * 0.1f});
        return;
    }
    if (route_.empty() || frame_ % kReplan == 0) {
        route_.Clear();
        route_.Plan(*mesh, feet, nearest->transform().position());
    }
    // Head for the next corner; where the ground ends short of the soldier (a roof), face it.
    const std::optional<platform::Vector3> corner = route_.Next(feet);
    const platform::Vector3 towards = corner ? *corner : nearest->transform().position();
    const float heading = std::atan2(towards.x - feet.x, towards.z - feet.z) * kRadToDeg;
    const float off = Wrap(heading - view.x);
    const float pitch =
        corner ? -view.y * 0.1f
               : std::clamp(AngleTo(camera, nearest->transform().position() + platform::Vector3{0, 1.2f, 0}).y,
                            -kHuntTurn, kHuntTurn);
    Look({std::clamp(off, -kHuntTurn, kHuntTurn), pitch});
    if (route_.Stuck(feet)) sidestepFrames_ = kSidestepFrames;
    if (sidestepFrames_ > 0) {
        --sidestepFrames_;
        Walk({(frame_ / 240) % 2 == 0 ? 1.0f : -1.0f, 0.3f});
        return;
    }
    Walk(std::fabs(off) < kHuntFacing ? platform::Vector2{0, 1} : platform::Vector2{});
}

void Bot::BeforeFrame() {
    if (!active_) return;
    ++frame_;
    // The fingers' controls went away (the mission ended, the scene changed): lift them.
    for (Finger* f : {&look_, &fire_, &walk_, &tap_}) {
        if (f->down && (!f->control || !f->control->activeInHierarchy())) Lift(*f);
    }
    if (tap_.down) Lift(tap_); // a tap lasts one frame
    if (tapCooldown_ > 0) --tapCooldown_;
    const platform::Camera* camera = MainCamera();
    if (!camera || !Control(lookPad_, "LookPad")) {
        Fire(false);
        Walk({});
        Lift(look_);
        return;
    }
    const platform::Vector2 view = ViewAngles(*camera);
    MeasureTurn(view, Scoped());
    if (ChooseWeapon()) {
        Fire(false);
        Walk({});
        Lift(look_);
        return;
    }
    RefreshSoldiers();
    const std::optional<Target> target = FindTarget(*camera);
    if (!target) {
        // Long quiet: a shot into the air brings the soldiers that hear it to look for us.
        ++quietFrames_;
        Fire(quietFrames_ > kDrawOutFrames);
        if (quietFrames_ > kDrawOutFrames + kDrawOutShot) quietFrames_ = 0;
        // The target may only have ducked for a moment: keep the scope up a little while.
        if (++unseenFrames_ > kScopeLinger) scopeWanted_ = false;
        Scope(scopeWanted_);
        Hunt(*camera, view);
        return;
    }
    quietFrames_ = 0;
    unseenFrames_ = 0;
    Walk({});
    const platform::Vector2 error = AngleTo(*camera, target->point);
    const float off = std::max(std::fabs(error.x), std::fabs(error.y));
    // Zoom in once nearly on target, and stay zoomed through the kick of each shot.
    if (off < kScopeAimed) {
        scopeWanted_ = true;
    } else if (off > kScopeLost) {
        scopeWanted_ = false;
    }
    Scope(scopeWanted_);
    Look(error);
    // A scoped rifle scatters its shots wide from the hip: fire it only through the scope.
    const bool steady = !HasScope() || Scoped();
    Fire(steady && off <= target->tolerance);
}

} // namespace host
