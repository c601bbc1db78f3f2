/*
 * Keeps colliders in a table of reusable slots and files the enabled ones as leaves of one of two
 * box trees, static or moving. Queries collect candidate slots from both trees and then test the
 * exact shapes. Setters edit the slot and keep its leaf in step, going through Unlink and Link
 * when the collider changes trees. Structural changes and refits are counted, and Optimize uses
 * the counts to decide when a rebuild is due. StepTriggers runs Optimize, then compares the pairs
 * overlapping now with those stored by the step before.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// How far a collider's broadphase box reaches beyond its shape. A moving collider gets room to move
// before the tree must be touched; a static one only enough to keep the float box test on the safe
// side of the exact test.
constexpr float kMovingMargin = 0.1f;
constexpr float kStaticMargin = 0.01f;
// The least room a kept box must leave around its shape, so the float box test never rounds a
// grazing ray out of a box its shape touches.
constexpr float kKeepSlack = 0.005f;
// Refitted in place, the moving tree loosens as its colliders wander; after this many refits per
// leaf it is rebuilt (for soldiers moving every frame: every few seconds).
constexpr std::size_t kRefitsPerLeafBeforeRebuild = 256;

// Slot 3 holding serial 17 reads "collider 3#17", so a message tells apart two colliders that used
// the same slot.
std::string Describe(ColliderId id) { return "collider " + std::to_string(id.slot) + "#" + std::to_string(id.serial); }

// Categories shifts by the layer and puts triggers 32 bits higher, so a solid on layer 32 would
// pass for a trigger on layer 0.
void CheckLayer(int layer, const char* operation) {
    if (layer < 0 || layer > 31)
        throw std::invalid_argument(std::string(operation) + ": layer " + std::to_string(layer) + " is outside 0..31");
}

void CheckShape(const ColliderShape& shape, const char* operation) {
    if (const auto problem = ShapeProblem(shape)) throw std::invalid_argument(std::string(operation) + ": " + *problem);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// The const overload does the checking; casting its result back is sound because this one can only
// be called on a world that is not const.
PhysicsWorld::Slot& PhysicsWorld::Get(ColliderId id, const char* operation) {
    return const_cast<Slot&>(static_cast<const PhysicsWorld*>(this)->Get(id, operation));
}

// The reference points into slots_, so it must not be held across an AddCollider, which may grow
// the table and move every slot.
const PhysicsWorld::Slot& PhysicsWorld::Get(ColliderId id, const char* operation) const {
    if (!Contains(id))
        throw std::invalid_argument(std::string("PhysicsWorld::") + operation + ": " + Describe(id) +
                                    (id.isNull() ? " is the null handle" : " does not exist (removed?)"));
    return slots_[id.slot];
}

// The null test is needed as well as the serial comparison: a free slot has serial 0, which a null
// handle aimed at it would match.
bool PhysicsWorld::Contains(ColliderId id) const {
    return !id.isNull() && id.slot < slots_.size() && slots_[id.slot].serial == id.serial;
}

// Solids use the low 32 bits and triggers the high 32: layer 3 gives bit 3 for a solid and bit 35
// for a trigger. One mask test thus settles both the layer and whether triggers are wanted.
std::uint64_t PhysicsWorld::Categories(const Slot& s) {
    const std::uint64_t bit = std::uint64_t{1} << s.layer;
    return s.isTrigger ? bit << 32 : bit;
}

float PhysicsWorld::MarginOf(const Slot& s) { return s.isStatic ? kStaticMargin : kMovingMargin; }

// Does nothing for a disabled or already filed collider. The leaf carries the slot's index, which
// is what queries hand to their visitors, and its own copy of the categories, which the setters
// must keep up to date.
void PhysicsWorld::Link(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.enabled || s.leaf != AabbTree::kNull) return;
    s.tree = s.isStatic ? kStaticTree : kMovingTree;
    s.leaf = trees_[s.tree].CreateLeaf(BoundsOf(s.shape).Expanded(MarginOf(s)), slot, Categories(s));
    Changed(s.tree);
}

// Goes by the tree noted in Link, not by isStatic, and leaves enabled alone, so callers can change
// a setting and call Link again.
void PhysicsWorld::Unlink(Slot& s) {
    if (s.leaf == AabbTree::kNull) return;
    trees_[s.tree].DestroyLeaf(s.leaf);
    s.leaf = AabbTree::kNull;
    Changed(s.tree);
}

void PhysicsWorld::Optimize() {
    if (changes_[kStaticTree] > 0) {
        trees_[kStaticTree].Rebuild();
        changes_[kStaticTree] = 0;
    }
    // With 200 moving leaves the tree is rebuilt after 200 structural changes or 51,200 refits,
    // whichever comes first; a rebuild clears both counts.
    const auto movingLeaves = static_cast<std::size_t>(trees_[kMovingTree].leafCount());
    if ((changes_[kMovingTree] > 0 && changes_[kMovingTree] >= movingLeaves) ||
        refits_ >= kRefitsPerLeafBeforeRebuild * movingLeaves) {
        trees_[kMovingTree].Rebuild();
        changes_[kMovingTree] = 0;
        refits_ = 0;
    }
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    // Both checks come before a slot is taken, so a refused description leaves the table and the
    // free list as they were.
    CheckLayer(desc.layer, "PhysicsWorld::AddCollider");
    CheckShape(desc.shape, "PhysicsWorld::AddCollider");
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    // A reused slot gets a fresh serial, so the new collider counts as the youngest whatever its
    // slot index.
    s.serial = nextSerial_++;
    s.shape = Normalized(desc.shape);
    s.layer = desc.layer;
    s.isTrigger = desc.isTrigger;
    s.enabled = desc.enabled;
    s.isStatic = desc.isStatic;
    s.user = desc.user;
    s.leaf = AabbTree::kNull;
    // Link reads the shape, layer and flags, so it has to follow all the assignments above.
    Link(slot);
    // A disabled trigger is listed too; StepTriggers passes over it for as long as it has no leaf.
    if (s.isTrigger) triggerSlots_.push_back(slot);
    ++count_;
    return IdOf(slot);
}

bool PhysicsWorld::RemoveCollider(ColliderId id) {
    if (!Contains(id)) return false;
    Slot& s = slots_[id.slot];
    // The leaf and the trigger entry must go while the slot still says where they are; resetting
    // the slot then puts its serial back to 0, which makes old handles stale.
    Unlink(s);
    if (s.isTrigger) std::erase(triggerSlots_, id.slot);
    s = Slot{};
    freeSlots_.push_back(id.slot);
    --count_;
    // With its pairs gone, the next StepTriggers has nothing to report as ended for this collider.
    // Erasing keeps the rest in order, as set_difference requires.
    std::erase_if(pairs_, [&](const TriggerEvent& e) { return e.trigger == id || e.other == id; });
    return true;
}

void PhysicsWorld::SetShape(ColliderId id, const ColliderShape& shape) {
    // Called for its exception alone, so a stale handle is reported before a bad shape.
    Get(id, "SetShape");
    CheckShape(shape, "PhysicsWorld::SetShape");
    SetCheckedShape(id, shape);
}

void PhysicsWorld::SetCheckedShape(ColliderId id, const ColliderShape& shape) {
    Slot& s = Get(id, "SetShape");
    const ColliderShape normalized = Normalized(shape);
    // Setting an equal shape keeps a static collider static, so reading it again without a change
    // costs no tree work. With a different shape, the flag and the shape must both be set before
    // Link, which picks the tree, margin and box from them.
    if (s.isStatic) {
        if (SameShape(s.shape, normalized)) return;
        // It moves after all.
        Unlink(s);
        s.isStatic = false;
        s.shape = normalized;
        Link(id.slot);
        return;
    }
    s.shape = normalized;
    // A disabled collider just stores the shape; Link makes its box when it is enabled again.
    if (s.leaf == AabbTree::kNull) return;
    const Aabb tight = BoundsOf(s.shape);
    // The margin here is 0.1, since static colliders have returned above. A shape that shifts 0.08
    // along one axis still has 0.02 of room ahead and keeps its box; at 0.097 only 0.003 is left,
    // below kKeepSlack, and the box is renewed. A box reaching more than 0.4 beyond the shape is
    // renewed too, as after a large shrink.
    const float margin = MarginOf(s);
    AabbTree& tree = trees_[s.tree];
    const Aabb& fat = tree.box(s.leaf);
    // Keep the old box while it still holds the shape and has not grown far too loose.
    if (fat.Contains(tight.Expanded(kKeepSlack)) && tight.Expanded(4 * margin).Contains(fat)) return;
    const Aabb moved = tight.Expanded(margin);
    if (moved.Overlaps(fat)) {
        // A step: refit in place; the tree is rebuilt after many of them (see Optimize).
        tree.RefitLeaf(s.leaf, moved);
        ++refits_;
        return;
    }
    // The new box lies clear of the old one, so the leaf is filed anew. This counts as a
    // structural change, which weighs as much in Optimize as 256 refits.
    tree.MoveLeaf(s.leaf, moved);
    Changed(s.tree);
}

const ColliderShape& PhysicsWorld::GetShape(ColliderId id) const { return Get(id, "GetShape").shape; }

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Slot& s = Get(id, "SetLayer");
    CheckLayer(layer, "PhysicsWorld::SetLayer");
    s.layer = layer;
    // The box does not depend on the layer, so the leaf stays where it is and just its categories
    // are replaced.
    if (s.leaf != AabbTree::kNull) trees_[s.tree].SetCategories(s.leaf, Categories(s));
}

int PhysicsWorld::GetLayer(ColliderId id) const { return Get(id, "GetLayer").layer; }

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Slot& s = Get(id, "SetTrigger");
    // Acting on a real change alone keeps each slot in triggerSlots_ once; a second entry would
    // gather its pairs twice and report each beginning twice.
    if (s.isTrigger != isTrigger) {
        if (isTrigger) {
            triggerSlots_.push_back(id.slot);
        } else {
            std::erase(triggerSlots_, id.slot);
        }
    }
    s.isTrigger = isTrigger;
    if (s.leaf != AabbTree::kNull) trees_[s.tree].SetCategories(s.leaf, Categories(s));
}

bool PhysicsWorld::IsTrigger(ColliderId id) const { return Get(id, "IsTrigger").isTrigger; }

// Disabling leaves pairs_ alone, so the next StepTriggers reports the collider's pairs as ended,
// unlike RemoveCollider, which drops them silently.
void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot& s = Get(id, "SetEnabled");
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    if (enabled) {
        Link(id.slot);
    } else {
        Unlink(s);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const { return Get(id, "IsEnabled").enabled; }

void PhysicsWorld::SetStatic(ColliderId id, bool isStatic) {
    Slot& s = Get(id, "SetStatic");
    if (s.isStatic == isStatic) return;
    // Into the other tree, with the other margin.
    Unlink(s);
    s.isStatic = isStatic;
    Link(id.slot);
}

bool PhysicsWorld::IsStatic(ColliderId id) const { return Get(id, "IsStatic").isStatic; }

void PhysicsWorld::SetUser(ColliderId id, void* user) { Get(id, "SetUser").user = user; }

void* PhysicsWorld::GetUser(ColliderId id) const { return Get(id, "GetUser").user; }

// Triggers are skipped even with every layer asked for, because the default interaction leaves the
// high half of the mask empty.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit) const {
    return Raycast(origin, direction, std::numeric_limits<float>::infinity(), kAllLayers, hit);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) const {
    // Written as a negated comparison so that a NaN distance is refused as well as a negative one.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0)) return false;
    const Vector3 unit = direction.normalized();
    if (unit.sqrMagnitude() == 0) return false;
    const std::uint64_t solid = layerMask;
    // For layer 2 the mask is bit 2, joined by bit 34 when triggers are wanted.
    const std::uint64_t trigger = triggers == QueryTriggerInteraction::Collide ? solid << 32 : 0;
    const std::uint64_t mask = solid | trigger;

    std::uint32_t bestSlot = 0;
    std::uint32_t bestSerial = 0;
    ShapeRayHit best;
    // A serial of 0 means nothing has been hit yet. At equal distance the lower serial wins, so
    // the answer does not hang on the order in which the trees offer colliders: with hits at
    // distance 5, serial 4 replaces serial 9, and serial 7 is then refused. Lowering limit spares
    // testing what lies farther.
    auto visit = [&](std::uint32_t slot, float& limit) {
        const Slot& s = slots_[slot];
        if ((Categories(s) & mask) == 0) return;
        ShapeRayHit h;
        if (!platform::Raycast(s.shape, origin, direction, limit, h)) return;
        if (bestSerial != 0 && (h.distance > best.distance || (h.distance == best.distance && s.serial > bestSerial)))
            return;
        best = h;
        bestSlot = slot;
        bestSerial = s.serial;
        limit = h.distance;
    };
    trees_[kStaticTree].Raycast(origin, unit, maxDistance, mask, visit);
    // The moving tree is searched only as far as the static hit, if there was one; a collider at
    // exactly that distance can still win by age.
    trees_[kMovingTree].Raycast(origin, unit, bestSerial ? best.distance : maxDistance, mask, visit);
    if (bestSerial == 0) return false;
    // Clears what a reused hit may hold from an earlier query, including the component pointers
    // this class does not fill. A miss returns before this and leaves hit untouched.
    hit = RaycastHit{};
    hit.colliderId = {bestSlot, bestSerial};
    hit.user = slots_[bestSlot].user;
    hit.point = best.point;
    hit.normal = best.normal;
    hit.distance = best.distance;
    return true;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
    std::vector<ColliderId> results;
    OverlapSphere(center, radius, layerMask, results, triggers);
    return results;
}

std::size_t PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                        std::vector<ColliderId>& results, QueryTriggerInteraction triggers) const {
    // Cleared before the input is checked, so a bad centre or radius gives an empty result, not
    // the previous one. A radius of 0 is accepted.
    results.clear();
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    const std::uint64_t solid = layerMask;
    const std::uint64_t mask = solid | (triggers == QueryTriggerInteraction::Collide ? solid << 32 : 0);
    QueryBoth(Aabb::FromCenterExtents(center, {radius, radius, radius}), mask, [&](std::uint32_t slot) {
        const Slot& s = slots_[slot];
        if ((Categories(s) & mask) != 0 && platform::OverlapsSphere(s.shape, center, radius))
            results.push_back(IdOf(slot));
    });
    // Static colliders arrive before moving ones, whatever their age, so the order by age has to
    // be made here.
    std::sort(results.begin(), results.end(), [](ColliderId a, ColliderId b) { return a.serial < b.serial; });
    return results.size();
}

// Serials are not shared, so two pairs compare as equal only when they are the same pair. That
// lets set_difference match pairs across steps; (3,8) comes before (3,9), and both before (5,1).
bool PhysicsWorld::InAgeOrder(const TriggerEvent& a, const TriggerEvent& b) const {
    if (a.trigger.serial != b.trigger.serial) return a.trigger.serial < b.trigger.serial;
    return a.other.serial < b.other.serial;
}

void PhysicsWorld::StepTriggers(const TriggerCallback& onEnter, const TriggerCallback& onExit) {
    Optimize();
    std::vector<TriggerEvent> now;
    // Pairs are sorted below, so the order the triggers are visited in does not matter.
    for (const std::uint32_t i : triggerSlots_) {
        const Slot& t = slots_[i];
        if (t.serial == 0 || !t.isTrigger || t.leaf == AabbTree::kNull) continue;
        // The full mask lets in solids and triggers of every layer. The stored box is larger than
        // the shape, so it only gathers candidates and ShapesOverlap decides.
        QueryBoth(trees_[t.tree].box(t.leaf), ~std::uint64_t{0}, [&](std::uint32_t j) {
            const Slot& o = slots_[j];
            if (j == i || (t.isStatic && o.isStatic)) return;
            // Two triggers meet once, under the older one.
            if (o.isTrigger && o.serial < t.serial) return;
            if (ShapesOverlap(t.shape, o.shape)) now.push_back({IdOf(i), IdOf(j)});
        });
    }
    // The sort and both differences must use this one order, or pairs that go on overlapping would
    // be reported again.
    auto order = [this](const TriggerEvent& a, const TriggerEvent& b) { return InAgeOrder(a, b); };
    std::sort(now.begin(), now.end(), order);

    // If pairs A and B were stored and B and C overlap now, A has ended, C has begun and B raises
    // nothing.
    std::vector<TriggerEvent> exited, entered;
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(exited), order);
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(entered), order);
    // Stored before any callback runs, so a handler that removes a collider prunes the new list,
    // and triggerPairs() already gives this step's answer.
    pairs_ = std::move(now);

    if (onExit) {
        for (const TriggerEvent& e : exited)
            if (Live(e)) onExit(e);
    }
    if (onEnter) {
        for (const TriggerEvent& e : entered)
            if (Live(e)) onEnter(e);
    }
}

} // namespace platform
