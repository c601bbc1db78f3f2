#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Aabb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

// A dynamic bounding-volume tree over boxes: leaves are inserted where they grow the tree least and
// the tree is kept height-balanced by rotations, so inserting, removing and moving a leaf cost
// O(log n). Each leaf carries a payload (the owner's index) and a 64-bit category word; inner nodes
// hold the union of their leaves' categories, so a query with a mask skips whole subtrees with no
// matching leaf.
class AabbTree {
public:
    static constexpr int kNull = -1;

    // Leaves
    int CreateLeaf(const Aabb& box, std::uint32_t payload, std::uint64_t categories);
    void DestroyLeaf(int leaf);
    void MoveLeaf(int leaf, const Aabb& box);
    void SetCategories(int leaf, std::uint64_t categories);
    const Aabb& box(int leaf) const { return nodes_[leaf].box; }
    std::uint32_t payload(int leaf) const { return nodes_[leaf].payload; }

    // Shape of the tree
    int height() const { return root_ == kNull ? 0 : nodes_[root_].height + 1; }
    int leafCount() const { return leafCount_; }
    // Checks every link, box, height and category word (for tests).
    bool IsValid() const;

    // Queries

    // Calls visit(payload) for each leaf whose box overlaps `box` and whose categories meet `mask`.
    template <class Visit>
    void Query(const Aabb& box, std::uint64_t mask, Visit&& visit) const;

    // Visits the leaves whose boxes a ray enters within maxDistance, searching the nearer subtree
    // first. visit(payload, maxDistance) may lower maxDistance (the nearest hit so far); boxes
    // entered beyond it are skipped from then on. A box entered exactly at maxDistance is still
    // visited, so the caller can break ties.
    template <class Visit>
    void Raycast(Vector3 origin, Vector3 unitDirection, float maxDistance, std::uint64_t mask, Visit&& visit) const;

private:
    struct Node {
        Aabb box;
        std::uint64_t categories = 0;
        int parent = kNull; // next free node while on the free list
        int child1 = kNull;
        int child2 = kNull;
        int height = 0; // 0 for a leaf
        std::uint32_t payload = 0;
        bool isLeaf() const { return child1 == kNull; }
    };

    // A stack on the call's frame for trees of any sensible height, growing onto the heap beyond.
    template <class T>
    class Stack {
    public:
        void Push(T v) {
            if (size_ < local_.size()) {
                local_[size_++] = v;
            } else {
                heap_.push_back(v);
            }
        }
        bool Pop(T& v) {
            if (!heap_.empty()) {
                v = heap_.back();
                heap_.pop_back();
                return true;
            }
            if (size_ == 0) return false;
            v = local_[--size_];
            return true;
        }

    private:
        std::array<T, 96> local_;
        std::size_t size_ = 0;
        std::vector<T> heap_;
    };

    int Allocate();
    void Free(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int node);
    void Refit(int node);
    void RefitUpwards(int node);
    bool IsValidNode(int node, int parent, int& leaves) const;

    std::vector<Node> nodes_;
    int root_ = kNull;
    int freeList_ = kNull;
    int leafCount_ = 0;
};

template <class Visit>
void AabbTree::Query(const Aabb& box, std::uint64_t mask, Visit&& visit) const {
    if (root_ == kNull) return;
    Stack<int> stack;
    stack.Push(root_);
    int index;
    while (stack.Pop(index)) {
        const Node& node = nodes_[index];
        if ((node.categories & mask) == 0 || !node.box.Overlaps(box)) continue;
        if (node.isLeaf()) {
            visit(node.payload);
        } else {
            stack.Push(node.child2);
            stack.Push(node.child1);
        }
    }
}

template <class Visit>
void AabbTree::Raycast(Vector3 origin, Vector3 unitDirection, float maxDistance, std::uint64_t mask,
                       Visit&& visit) const {
    if (root_ == kNull) return;
    constexpr float kMiss = std::numeric_limits<float>::infinity();
    // Per axis: the reciprocal of the direction, or, for a ray parallel to the slabs of that axis
    // (where 0 * inf would give NaN), a plain inside-or-outside test.
    float inv[3];
    bool parallel[3];
    for (int i = 0; i < 3; ++i) {
        parallel[i] = std::fabs(unitDirection[i]) < 1e-30f;
        inv[i] = parallel[i] ? 0.0f : 1.0f / unitDirection[i];
    }
    auto entry = [&](const Aabb& b) {
        float enter = 0, exit = maxDistance;
        for (int i = 0; i < 3; ++i) {
            float t0, t1;
            if (parallel[i]) {
                t0 = b.min[i] <= origin[i] ? -kMiss : kMiss;
                t1 = b.max[i] >= origin[i] ? kMiss : -kMiss;
            } else {
                t0 = (b.min[i] - origin[i]) * inv[i];
                t1 = (b.max[i] - origin[i]) * inv[i];
            }
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
        }
        return enter <= exit ? enter : kMiss;
    };

    struct Entry {
        int node;
        float distance;
    };
    Stack<Entry> stack;
    if ((nodes_[root_].categories & mask) == 0) return;
    const float rootEntry = entry(nodes_[root_].box);
    if (rootEntry == kMiss) return;
    stack.Push({root_, rootEntry});
    Entry e;
    while (stack.Pop(e)) {
        if (e.distance > maxDistance) continue;
        const Node& node = nodes_[e.node];
        if (node.isLeaf()) {
            visit(node.payload, maxDistance);
            continue;
        }
        const Node& a = nodes_[node.child1];
        const Node& b = nodes_[node.child2];
        const float ta = (a.categories & mask) ? entry(a.box) : kMiss;
        const float tb = (b.categories & mask) ? entry(b.box) : kMiss;
        // Push the farther first so the nearer is searched first and shrinks maxDistance.
        if (ta <= tb) {
            if (tb != kMiss) stack.Push({node.child2, tb});
            if (ta != kMiss) stack.Push({node.child1, ta});
        } else {
            if (ta != kMiss) stack.Push({node.child1, ta});
            stack.Push({node.child2, tb});
        }
    }
}

} // namespace platform
