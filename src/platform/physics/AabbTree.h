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
    // Gives a leaf a new box where it is, growing or shrinking the boxes above it: cheaper than
    // moving it for a small step, at the price of a looser tree over time.
    void RefitLeaf(int leaf, const Aabb& box);
    void SetCategories(int leaf, std::uint64_t categories);
    const Aabb& box(int leaf) const { return nodes_[leaf].box; }
    std::uint32_t payload(int leaf) const { return nodes_[leaf].payload; }

    // Rebuilds the inner nodes from the leaves down from the top, splitting where the surface-area
    // cost is lowest. Incremental inserts leave a tree that is sound but looser than it could be;
    // a rebuilt one is searched faster. Leaf indices stay as they are.
    void Rebuild();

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
            if (size_ < local_.size()) [[likely]] {
                local_[size_++] = v;
            } else {
                Spill(v);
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
        [[gnu::noinline]] void Spill(T v) { heap_.push_back(v); }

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
    int BuildRange(int* leaves, int count);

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
    if (root_ == kNull || (nodes_[root_].categories & mask) == 0) return;
    constexpr float kMiss = std::numeric_limits<float>::infinity();
    // Slab test with the reciprocal direction. A component that is zero (or too small to matter)
    // becomes +0, so its reciprocal is +inf and a box whose face lies exactly on the ray gives
    // 0 * inf = NaN for that face. The min and max below are written so that a NaN is passed over
    // (std::min(a, b) and std::max(a, b) return `a` when either is NaN), which counts a ray lying
    // on a face as inside that slab, as the exact tests do.
    auto reciprocal = [](float d) { return 1.0f / (std::fabs(d) < 1e-30f ? 0.0f : d); };
    const float ix = reciprocal(unitDirection.x), iy = reciprocal(unitDirection.y), iz = reciprocal(unitDirection.z);
    const float ox = origin.x, oy = origin.y, oz = origin.z;
    auto entry = [&](const Aabb& b) {
        const float x0 = (b.min.x - ox) * ix, x1 = (b.max.x - ox) * ix;
        const float y0 = (b.min.y - oy) * iy, y1 = (b.max.y - oy) * iy;
        const float z0 = (b.min.z - oz) * iz, z1 = (b.max.z - oz) * iz;
        float enter = 0, exit = maxDistance;
        enter = std::max(enter, std::min(x0, x1)), exit = std::min(exit, std::max(x1, x0));
        enter = std::max(enter, std::min(y0, y1)), exit = std::min(exit, std::max(y1, y0));
        enter = std::max(enter, std::min(z0, z1)), exit = std::min(exit, std::max(z1, z0));
        return enter <= exit ? enter : kMiss;
    };

    struct Entry {
        int node;
        float distance;
    };
    Stack<Entry> stack;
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
