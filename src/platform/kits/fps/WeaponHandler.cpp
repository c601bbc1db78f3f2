#include "platform/kits/fps/WeaponHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/FpsLayers.h"
#include "platform/kits/fps/GrenadeThrower.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/MeleeAttack.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/Shooter.h"
#include "platform/object/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

enum Which { kAttack, kReload, kZoom, kDead };

Activity& ActivityOf(PlayerEventHub& hub, int which) {
    switch (which) {
    case kAttack:
        return hub.attack;
    case kReload:
        return hub.reload;
    case kZoom:
        return hub.zoom;
    default:
        return hub.dead;
    }
}

constexpr float kDrawDrop = 0.25f;    // metres the model starts below its place when drawn
constexpr float kKickRecovery = 0.5f; // metres per second a kicked model returns
constexpr float kMostKick = 0.08f;
constexpr float kEmptyGrenadeWait = 0.5f;

} // namespace

WeaponHandler::WeaponHandler() : shotMask(FpsLayers::kShotMask) {}

void WeaponHandler::Load(Fields& f) {
    f.Get("weaponParent", weaponParent_);
    f.Get("wieldFirstOwned", wieldFirstOwned);
    f.GetAtLeast("shellLifetime", shellLifetime, 0);
    f.Get("shotMask", shotMask);
    f.Get("thrownGrenade", thrownGrenade);
}

// --- the player's parts

PlayerEventHub* WeaponHandler::hub() const {
    if (auto* h = GetComponent<PlayerEventHub>()) return h;
    return gameObject().GetComponentInParent<PlayerEventHub>();
}

Inventory* WeaponHandler::inventory() const {
    if (auto* i = GetComponent<Inventory>()) return i;
    return gameObject().GetComponentInParent<Inventory>();
}

Camera* WeaponHandler::camera() const {
    if (PlayerController* c = controller()) {
        if (Camera* cam = c->camera()) return cam;
    }
    return gameObject().GetComponentInChildren<Camera>(true);
}

PlayerController* WeaponHandler::controller() const { return GetComponent<PlayerController>(); }

Transform* WeaponHandler::weaponParent() const {
    if (GameObject* p = weaponParent_.get()) return &p->transform();
    if (Camera* cam = camera()) return &cam->transform();
    return &transform();
}

// --- wiring to the hub and the inventory

void WeaponHandler::Wire() {
    Ref<WeaponHandler> self(this);
    PlayerEventHub* h = hub();
    if (h && wiredHub_.get() != h) {
        Unwire();
        wiredHub_ = h;
        h->wieldByName.SetHandler([self](const std::string& name) {
            WeaponHandler* w = self.get();
            return w && w->WieldByName(name);
        });
        h->autoReload.SetHandler([self] {
            WeaponHandler* w = self.get();
            return w && w->AutoReload();
        });
        auto condition = [&](int which, std::function<bool(WeaponHandler&)> allowed) {
            const auto id = ActivityOf(*h, which).AddStartCondition([self, allowed] {
                WeaponHandler* w = self.get();
                return !w || allowed(*w);
            });
            conditions_.emplace_back(which, id);
        };
        condition(kAttack, [](WeaponHandler& w) { return w.StartConditionHolds(false); });
        condition(kReload, [](WeaponHandler& w) {
            const ItemDefinition* weapon = w.currentWeapon();
            Inventory* inv = w.inventory();
            return w.isReady() && weapon && (weapon->isGun() || weapon->isGrenade()) && inv && inv->CanRefill(*weapon);
        });
        condition(kZoom, [](WeaponHandler& w) { return w.StartConditionHolds(true); });
        auto listen = [&](int which, bool start, std::function<void(WeaponHandler&)> call) {
            Activity& a = ActivityOf(*h, which);
            auto handler = [self, call] {
                if (WeaponHandler* w = self.get()) call(*w);
            };
            listeners_.emplace_back(start ? which : -1 - which, start ? a.onStart.Add(handler) : a.onStop.Add(handler));
        };
        listen(kAttack, true, [](WeaponHandler& w) {
            if (Weapon* b = w.CurrentBehaviour()) b->OnAttackStart();
        });
        listen(kAttack, false, [](WeaponHandler& w) {
            if (Weapon* b = w.CurrentBehaviour()) b->OnAttackStop();
        });
        listen(kReload, true, [](WeaponHandler& w) { w.OnReloadStart(); });
        listen(kReload, false, [](WeaponHandler& w) { w.OnReloadStop(); });
        listen(kDead, true, [](WeaponHandler& w) { w.OnDeath(); });
        listen(kDead, false, [](WeaponHandler& w) { w.OnRevived(); });
    }
    Inventory* inv = inventory();
    if (inv && wiredInventory_.get() != inv) {
        if (Inventory* old = wiredInventory_.get()) {
            old->onItemAdded.Remove(itemListener_);
            old->onChanged.Remove(changeListener_);
        }
        wiredInventory_ = inv;
        itemListener_ = inv->onItemAdded.Add([self](const ItemDefinition& item, int before, int after) {
            if (WeaponHandler* w = self.get()) w->OnItemAdded(item, before, after);
        });
        changeListener_ = inv->onChanged.Add([self](const ItemDefinition&) {
            if (WeaponHandler* w = self.get()) w->RefreshValues();
        });
    }
}

void WeaponHandler::Unwire() {
    if (PlayerEventHub* h = wiredHub_.get()) {
        h->wieldByName.ClearHandler();
        h->autoReload.ClearHandler();
        for (const auto& [which, id] : conditions_) ActivityOf(*h, which).RemoveCondition(id);
        for (const auto& [which, id] : listeners_) {
            if (which >= 0) {
                ActivityOf(*h, which).onStart.Remove(id);
            } else {
                ActivityOf(*h, -1 - which).onStop.Remove(id);
            }
        }
    }
    conditions_.clear();
    listeners_.clear();
    wiredHub_.reset();
    if (Inventory* inv = wiredInventory_.get()) {
        inv->onItemAdded.Remove(itemListener_);
        inv->onChanged.Remove(changeListener_);
    }
    wiredInventory_.reset();
}

bool WeaponHandler::StartConditionHolds(bool needsScope) const {
    if (!isReady()) return false;
    const PlayerEventHub* h = hub();
    if (h && h->reload.isActive()) return false;
    return !needsScope || current_->hasScope();
}

void WeaponHandler::Awake() { Wire(); }

void WeaponHandler::Start() {
    Wire();
    RefreshValues();
}

void WeaponHandler::OnDisable() {
    if (PlayerEventHub* h = wiredHub_.get()) h->reload.ForceStop(); // its routine stops with this object
}

void WeaponHandler::OnDestroy() { Unwire(); }

void WeaponHandler::RefreshValues() {
    PlayerEventHub* h = hub();
    if (!h) return;
    const Inventory* inv = inventory();
    h->currentWeaponName.Set(current_ ? current_->displayName : std::string());
    h->currentWeaponAmmoCount.Set(current_ && inv ? inv->LoadedCount(*current_) : 0);
    h->currentWeaponClipCount.Set(current_ && inv ? inv->ClipCount(*current_) : 0);
}

// --- wielding

GameObject* WeaponHandler::currentWeaponObject() const {
    if (!current_) return nullptr;
    auto it = objects_.find(current_);
    return it == objects_.end() ? nullptr : it->second.get();
}

Weapon* WeaponHandler::CurrentBehaviour() const {
    GameObject* obj = currentWeaponObject();
    return obj ? obj->GetComponentInChildren<Weapon>(true) : nullptr;
}

GameObject* WeaponHandler::WeaponObject(const ItemDefinition& weapon) {
    if (!weapon.isWeapon()) return nullptr;
    if (auto it = objects_.find(&weapon); it != objects_.end() && it->second) return it->second.get();

    GameObject* root = engine().CreateGameObject(weapon.displayName, weaponParent());
    root->SetActive(false); // built asleep: its components wake when it is wielded
    GameObject* model = nullptr;
    if (weapon.modelTemplate) model = engine().Instantiate(*weapon.modelTemplate, &root->transform());
    if (!model) {
        model = engine().CreateGameObject("Model", &root->transform());
        std::vector<ModelBox> boxes = weapon.model;
        if (boxes.empty()) boxes.push_back({{0.2f, -0.2f, 0.4f}, {0.06f, 0.08f, 0.4f}});
        int index = 0;
        for (const ModelBox& box : boxes) {
            GameObject* part = engine().CreateGameObject("Part" + std::to_string(index++), &model->transform());
            part->transform().SetLocalPosition(box.position);
            part->transform().SetLocalRotation(box.rotation);
            part->transform().SetLocalScale(box.size);
            auto* renderer = part->AddComponent<MeshRenderer>();
            renderer->mesh = MeshRenderer::PrimitiveType::Box;
            renderer->material().color = box.color;
        }
    }
    Weapon* behaviour = nullptr;
    if (weapon.isGrenade()) {
        behaviour = root->AddComponent<GrenadeThrower>();
    } else if (weapon.melee) {
        behaviour = root->AddComponent<MeleeAttack>();
    } else {
        behaviour = root->AddComponent<Shooter>();
    }
    behaviour->definition = &weapon;
    objects_[&weapon] = root;
    onWeaponBuilt(*root, weapon);
    return root;
}

bool WeaponHandler::CanWield(const ItemDefinition& weapon) const {
    if (!weapon.isWeapon()) return false;
    const PlayerEventHub* h = hub();
    if (h && h->dead.isActive()) return false;
    const Inventory* inv = inventory();
    if (!inv || !inv->Owns(weapon)) return false;
    if (weapon.isGrenade()) return inv->LoadedCount(weapon) > 0 || inv->ClipCount(weapon) > 0;
    return true;
}

bool WeaponHandler::WieldByName(const std::string& name) {
    Wire();
    const Inventory* inv = inventory();
    const ItemDefinition* weapon = inv ? inv->FindWeapon(name) : nullptr;
    return weapon && Wield(*weapon);
}

bool WeaponHandler::Wield(const ItemDefinition& weapon) {
    Wire();
    if (!CanWield(weapon)) return false;
    if (current_ == &weapon && currentWeaponObject()) return true;
    if (PlayerEventHub* h = hub()) {
        h->attack.ForceStop();
        h->reload.ForceStop();
        h->zoom.ForceStop();
    }
    GameObject* next = WeaponObject(weapon);
    if (!next) return false;
    if (GameObject* old = currentWeaponObject()) old->SetActive(false);
    if (current_ && current_ != &weapon) previous_ = current_;
    current_ = &weapon;
    drawTotal_ = weapon.drawTime;
    drawLeft_ = drawTotal_;
    kick_ = 0;
    grenadeEmptyFor_ = 0;
    PoseModel();
    next->SetActive(true);
    RefreshValues();
    onWeaponChanged(current_);
    return true;
}

bool WeaponHandler::WieldPrevious() {
    if (previous_ && previous_ != current_ && CanWield(*previous_)) return Wield(*previous_);
    if (const Inventory* inv = inventory()) {
        for (const ItemDefinition* w : inv->weapons()) {
            if (w != current_ && CanWield(*w)) return Wield(*w);
        }
    }
    return false;
}

bool WeaponHandler::isReady() const {
    if (!current_ || drawLeft_ > 0) return false;
    const GameObject* obj = currentWeaponObject();
    if (!obj || !obj->activeInHierarchy()) return false;
    const PlayerEventHub* h = hub();
    return !(h && h->dead.isActive());
}

void WeaponHandler::OnItemAdded(const ItemDefinition& item, int before, int after) {
    if (wieldFirstOwned && !current_ && item.isWeapon() && before <= 0 && after > 0) Wield(item);
}

// --- reloading

bool WeaponHandler::AutoReload() {
    Wire();
    PlayerEventHub* h = hub();
    return h && h->reload.TryStart();
}

void WeaponHandler::OnReloadStart() {
    PlayerEventHub* h = hub();
    Inventory* inv = inventory();
    if (!h) return;
    h->attack.ForceStop();
    h->zoom.ForceStop();
    if (!current_ || !inv || !inv->CanRefill(*current_)) {
        h->reload.ForceStop(); // started by force with nothing to load
        return;
    }
    reloadRoutine_ = StartCoroutine(Reloading(current_));
}

void WeaponHandler::OnReloadStop() {
    if (!reloadCompleting_ && reloadRoutine_) StopCoroutine(reloadRoutine_);
    reloadRoutine_ = 0;
}

Routine WeaponHandler::Reloading(const ItemDefinition* weapon) {
    co_await WaitForSeconds(weapon->reloadTime);
    reloadRoutine_ = 0;
    if (current_ == weapon) {
        if (Inventory* inv = inventory()) inv->Refill(*weapon);
    }
    reloadCompleting_ = true;
    if (PlayerEventHub* h = hub()) h->reload.ForceStop();
    reloadCompleting_ = false;
}

// --- death

void WeaponHandler::OnDeath() {
    if (PlayerEventHub* h = hub()) {
        h->attack.ForceStop();
        h->reload.ForceStop();
        h->zoom.ForceStop();
    }
    if (GameObject* obj = currentWeaponObject()) obj->SetActive(false);
}

void WeaponHandler::OnRevived() {
    GameObject* obj = currentWeaponObject();
    if (!obj) return;
    drawLeft_ = drawTotal_;
    PoseModel();
    obj->SetActive(true);
}

// --- the frame

void WeaponHandler::PoseModel() {
    GameObject* obj = currentWeaponObject();
    if (!obj) return;
    const float drop = drawTotal_ > 0 ? kDrawDrop * (drawLeft_ / drawTotal_) : 0;
    obj->transform().SetLocalPosition({0, -drop, -kick_});
}

void WeaponHandler::KickModel(float distance) {
    if (std::isfinite(distance) && distance > 0) kick_ = std::min(kick_ + distance, kMostKick);
}

void WeaponHandler::Update() {
    const float dt = engine().time().deltaTime;
    if (drawLeft_ > 0) drawLeft_ = std::max(0.0f, drawLeft_ - dt);
    kick_ = std::max(0.0f, kick_ - kKickRecovery * dt);
    PoseModel();

    // A wielded grenade takes the next one into the hand; with nothing left to throw it is put
    // away for the weapon before it.
    const Inventory* inv = inventory();
    PlayerEventHub* h = hub();
    if (current_ && current_->isGrenade() && inv && h && inv->LoadedCount(*current_) == 0 && !h->reload.isActive() &&
        !h->attack.isActive() && inv->CanRefill(*current_)) {
        h->reload.TryStart();
    }
    const bool emptyGrenade = current_ && current_->isGrenade() && inv && inv->LoadedCount(*current_) == 0 &&
                              inv->ClipCount(*current_) == 0 && h && !h->attack.isActive() && !h->dead.isActive();
    grenadeEmptyFor_ = emptyGrenade ? grenadeEmptyFor_ + dt : 0;
    if (grenadeEmptyFor_ >= kEmptyGrenadeWait) {
        grenadeEmptyFor_ = 0;
        WieldPrevious();
    }
}

// --- services for the weapon behaviours

GameObject* WeaponHandler::SpawnProjectile(const Template& projectile, Vector3 position, Quaternion rotation) {
    if (projectileSpawner) return projectileSpawner(projectile, position, rotation);
    GameObject* obj = engine().Instantiate(projectile);
    if (obj) obj->transform().SetPositionAndRotation(position, rotation);
    return obj;
}

GameObject* WeaponHandler::SpawnShell(const Template& shell, Vector3 position, Quaternion rotation, Vector3 velocity) {
    const bool pooled = static_cast<bool>(spawnFromPool);
    GameObject* obj = pooled ? spawnFromPool(shell) : engine().Instantiate(shell);
    if (!obj) return nullptr;
    obj->transform().SetPositionAndRotation(position, rotation);
    if (auto* body = obj->GetComponent<Rigidbody>()) body->SetVelocity(velocity);
    if (pooled) {
        Ref<GameObject> spawned(obj);
        Ref<WeaponHandler> self(this);
        Invoke(
            [self, spawned] {
                WeaponHandler* w = self.get();
                GameObject* s = spawned.get();
                if (w && s && w->despawnToPool) w->despawnToPool(s->transform());
            },
            shellLifetime);
    } else {
        engine().Destroy(obj, shellLifetime);
    }
    return obj;
}

} // namespace platform
