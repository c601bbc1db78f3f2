#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

// The children of a transform in sibling order, read as Transform pointers.
class ChildList {
    struct Slot {
        Transform* transform; // the child object's own transform, which never changes
        std::unique_ptr<GameObject> object;
    };
    using Slots = std::vector<Slot>;

public:
    class iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::input_iterator_tag; // yields pointers by value
        using value_type = Transform*;
        using difference_type = std::ptrdiff_t;
        using reference = Transform*;

        iterator() = default;
        Transform* operator*() const { return at_->transform; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) { return iterator(at_++); }
        iterator& operator--() {
            --at_;
            return *this;
        }
        iterator operator--(int) { return iterator(at_--); }
        bool operator==(const iterator&) const = default;

    private:
        friend class ChildList;
        explicit iterator(Slots::const_iterator at) : at_(at) {}
        Slots::const_iterator at_;
    };
    using reverse_iterator = std::reverse_iterator<iterator>;

    iterator begin() const { return iterator(slots_.begin()); }
    iterator end() const { return iterator(slots_.end()); }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    Transform* operator[](std::size_t index) const { return slots_[index].transform; }

private:
    friend class Transform;
    Slots slots_;
};

// Told when the world placement of a transform it watches changes, or its object's layer, so
// that a system can keep a list of what changed instead of walking everything each frame (the
// physics does this for its colliders). A watcher is on one transform at a time.
class TransformWatcher {
public:
    virtual void TransformChanged() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

// Position, rotation and scale of an object relative to its parent, and its place among its
// siblings. World values are derived from the parent chain and cached until something changes.
// A transform owns the objects of its children, in sibling order: that one list is the
// hierarchy below it.
class Transform {
public:
    explicit Transform(GameObject& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // --- local placement
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalScale(Vector3 s);

    // --- world placement
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    // Turns about the object's own axes by Euler angles in degrees.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // --- hierarchy
    Transform* parent() const { return parent_; }
    Transform& root();
    // Makes this a child of `parent` (nullptr: a root of its scene), as the last child. With
    // `worldPositionStays` the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const ChildList& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    // The descendant at a "/"-separated path of direct-child names; nullptr when none.
    Transform* Find(std::string_view path) const;

    // Bumped whenever the world placement of this transform changes. Asking works out the world
    // placement, so that the next change is seen as a change again.
    unsigned version() const {
        UpdateWorld();
        return version_;
    }
    // Watchers are told when the world placement changes after it was last worked out (see
    // TransformWatcher): reading the placement arms them again.
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);
    void NotifyWatchers() const;

private:
    friend class GameObject;
    friend class Engine;
    // The one pair that changes the hierarchy: `child` becomes the child at `index` (-1: the
    // last), and its tree joins this object's scene; Detach hands a child's object back (nullptr
    // when it is not a child of this one). Neither runs hooks; the callers activate.
    void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> DetachChild(Transform& child);
    void DestroyChildren();
    void MarkDirty();
    void UpdateWorld() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    ChildList children_;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();

    mutable bool dirty_ = true; // the world values are stale; then so are every descendant's
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    unsigned version_ = 0;
    TransformWatcher* watchers_ = nullptr;
};

} // namespace platform
