/*
 * Keeps a tree of placements: local values are stored, while world values are cached and worked
 * out from the parent chain on demand. A change of placement or parent goes through MarkDirty,
 * which flags the subtree, raises versions and tells watchers; the next world read runs
 * UpdateWorld, which cleans the chain from the root down. Both rest on one rule, that a dirty
 * transform has no clean descendant. World setters turn their argument into local values through
 * the parent's world values. AttachChild and DetachChild move ownership of a child object together
 * with its parent link.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"

namespace platform {

Transform::Transform(GameObject& owner) : owner_(owner) {}

// Defined here because destroying the child list needs the complete GameObject, which the header
// only declares.
Transform::~Transform() = default;

void Transform::AttachChild(std::unique_ptr<GameObject> child, int index) {
    Transform& t = child->transform_;
    t.parent_ = this;
    // The whole tree joins this object's scene (depth first, without a list to allocate).
    const auto joinScene = [scene = owner_.scene_](const auto& self, GameObject& g) -> void {
        g.scene_ = scene;
        for (Transform* c : g.transform_.children_) self(self, c->owner_);
    };
    joinScene(joinScene, *child);
    auto& slots = children_.slots_;
    // A negative index or one beyond the count appends: with three children, 1 inserts before the
    // second and 7 goes last.
    const auto at = index < 0 || index > static_cast<int>(slots.size()) ? slots.end() : slots.begin() + index;
    slots.insert(at, {&t, std::move(child)});
    t.MarkDirty(); // its world placement now comes from this chain
    owner_.engine().TouchTree(t.owner_);
}

std::unique_ptr<GameObject> Transform::DetachChild(Transform& child) {
    auto& slots = children_.slots_;
    const auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.transform == &child; });
    if (it == slots.end()) return nullptr;
    // Ownership leaves the slot before the erase, which would otherwise destroy the child while it
    // is still used below.
    std::unique_ptr<GameObject> out = std::move(it->object);
    slots.erase(it);
    child.parent_ = nullptr;
    child.MarkDirty();
    owner_.engine().TouchTree(child.owner_);
    return out;
}

void Transform::DestroyChildren() { children_.slots_.clear(); }

void Transform::AddWatcher(TransformWatcher& watcher) {
    // Links at the head through the watcher's own field, so a watcher still on a list must be
    // removed first or that list loses its tail.
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    // Walks the links rather than the watchers, so the head needs no special case; a watcher that
    // isn't found changes nothing.
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
        if (*link == &watcher) {
            *link = watcher.nextWatcher_;
            watcher.nextWatcher_ = nullptr;
            return;
        }
    }
}

void Transform::NotifyWatchers() const {
    // The next link is read after the call, so a watcher that removes itself inside
    // TransformChanged ends the walk there.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->TransformChanged();
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty too (working out a world pose cleans the chain
    // above it), and nobody has seen its version since it became dirty (version() cleans it):
    // the chain below was marked, bumped and its watchers told then, once.
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    // Runs before the children are marked: a descendant's placement read from inside the callback
    // is still the old cached one.
    NotifyWatchers();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent must be current before its world values are used. With a parent at (10, 0,
        // 0), unrotated and scaled by 2, a local position of (1, 0, 0) becomes (12, 0, 0).
        parent_->UpdateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

namespace {
// Divides per component and gives 0 where the divisor is 0, so a flattened axis yields no
// infinity: (6, 3, 4) by (2, 0, 1) is (3, 0, 4).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
} // namespace

void Transform::SetPosition(Vector3 p) {
    if (parent_) {
        parent_->UpdateWorld();
        // Undoes UpdateWorld's steps in reverse: offset, rotation, then scale. On an axis where
        // the parent's scale is 0 the local value becomes 0, whatever was asked for.
        localPosition_ =
            SafeDivide(parent_->worldRotation_.inverse() * (p - parent_->worldPosition_), parent_->worldScale_);
    } else {
        localPosition_ = p;
    }
    MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Either order would do, as both conversions read the parent's world values and not this
    // transform's own.
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    UpdateWorld();
    return SafeDivide(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 d = worldPoint - position();
    // Within a millionth of a unit there is no usable direction, so the rotation is left alone.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == this || (parent && parent->IsChildOf(*this))) return; // no cycles
    // Read while the old parent chain is still in place; afterwards the same calls would answer
    // for the new one.
    const Vector3 p = position();
    const Quaternion r = rotation();
    const Vector3 s = lossyScale();
    owner_.ChangeParent(parent);
    if (worldPositionStays) {
        if (parent) {
            // A world scale of 6 under a parent scaled by 2 becomes 3 locally. The setters below
            // mark the change.
            localScale_ = SafeDivide(s, parent->lossyScale());
        } else {
            localScale_ = s;
        }
        SetRotation(r);
        SetPosition(p);
    }
    MarkDirty();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_.RootSiblingIndex();
    const auto& s = parent_->children_;
    return static_cast<int>(std::distance(s.begin(), std::find(s.begin(), s.end(), this)));
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.SetRootSiblingIndex(index);
        return;
    }
    auto& s = parent_->children_.slots_;
    const auto from = s.begin() + GetSiblingIndex();
    // Clamped to the last valid slot, since the moved child already takes up one of them.
    const auto to = s.begin() + std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from < to) {
        // Moving later shifts those between one place forward: A in [A, B, C, D] to index 2 gives
        // [B, C, A, D].
        std::rotate(from, from + 1, to + 1);
    } else {
        // Moving earlier shifts them back: D to index 1 gives [A, D, B, C]. Equal positions leave
        // the order unchanged.
        std::rotate(to, from, from + 1);
    }
    owner_.engine().TouchHierarchy();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

// Takes the first child with a matching name at each step and never backtracks to a later one of
// the same name. Empty segments are skipped, so "a//b" equals "a/b", and an empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace platform
