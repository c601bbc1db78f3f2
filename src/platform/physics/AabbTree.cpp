/*
 * Maintains a binary tree of boxes in one vector, with nodes addressed by index and unused ones
 * chained for reuse. Inserting or removing a leaf adds or drops one inner node beside it, then
 * RefitUpwards restores boxes, heights, categories and balance on the way to the root. RefitLeaf
 * and SetCategories update the ancestors without changing the tree's shape, while Rebuild discards
 * the inner nodes and lets BuildRange make new ones. A leaf's index holds until DestroyLeaf, but a
 * reference into the vector may not outlive a call to Allocate.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>
#include <array>
#include <limits>

namespace platform {

int AabbTree::Allocate() {
    if (freeList_ == kNull) {
        // Growing can move the whole vector, so callers keep indices across this call, not Node
        // references.
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    const int index = freeList_;
    // The next free index sits in `parent`, so it has to be read before the node is reset.
    freeList_ = nodes_[index].parent;
    nodes_[index] = Node{};
    return index;
}

void AabbTree::Free(int node) {
    nodes_[node] = Node{};
    nodes_[node].parent = freeList_;
    // Marks the node as free, which is how Rebuild tells it from a leaf or an inner node.
    nodes_[node].height = -1;
    freeList_ = node;
}

int AabbTree::CreateLeaf(const Aabb& box, std::uint32_t payload, std::uint64_t categories) {
    const int leaf = Allocate();
    // This reference is finished with before InsertLeaf, which may allocate an inner node and move
    // the vector.
    Node& node = nodes_[leaf];
    node.box = box;
    node.payload = payload;
    node.categories = categories;
    node.height = 0;
    InsertLeaf(leaf);
    ++leafCount_;
    return leaf;
}

void AabbTree::DestroyLeaf(int leaf) {
    // Unlinking comes first because it needs the leaf's parent link, which Free overwrites.
    RemoveLeaf(leaf);
    Free(leaf);
    --leafCount_;
}

// The leaf keeps its index, payload and categories. The inner node freed by the removal is the one
// the insertion takes again, so the vector doesn't grow.
void AabbTree::MoveLeaf(int leaf, const Aabb& box) {
    RemoveLeaf(leaf);
    nodes_[leaf].box = box;
    InsertLeaf(leaf);
}

void AabbTree::RefitLeaf(int leaf, const Aabb& box) {
    nodes_[leaf].box = box;
    for (int index = nodes_[leaf].parent; index != kNull; index = nodes_[index].parent) {
        const Aabb before = nodes_[index].box;
        Refit(index);
        // Only the box can differ here, since heights and categories don't depend on the new leaf
        // box.
        if (nodes_[index].box == before) break; // nothing above changes either
    }
}

void AabbTree::SetCategories(int leaf, std::uint64_t categories) {
    nodes_[leaf].categories = categories;
    for (int index = nodes_[leaf].parent; index != kNull; index = nodes_[index].parent) Refit(index);
}

// Derives an inner node from its two children, which must already be right; callers therefore work
// from the bottom up. Categories 01 and 10 below give 11 here.
void AabbTree::Refit(int index) {
    Node& node = nodes_[index];
    const Node& a = nodes_[node.child1];
    const Node& b = nodes_[node.child2];
    node.box = Aabb::Union(a.box, b.box);
    node.height = 1 + std::max(a.height, b.height);
    node.categories = a.categories | b.categories;
}

void AabbTree::RefitUpwards(int index) {
    while (index != kNull) {
        // The children's heights are already current, though this node's own may not be. Balance
        // may put another node in this place, and the walk goes on from that one.
        index = Balance(index);
        Refit(index);
        index = nodes_[index].parent;
    }
}

void AabbTree::InsertLeaf(int leaf) {
    if (root_ == kNull) {
        root_ = leaf;
        nodes_[leaf].parent = kNull;
        return;
    }
    // Walk down to the sibling that makes the tree's total surface grow least.
    const Aabb leafBox = nodes_[leaf].box;
    int index = root_;
    while (!nodes_[index].isLeaf()) {
        const Node& node = nodes_[index];
        const float area = node.box.perimeter();
        const float combinedArea = Aabb::Union(node.box, leafBox).perimeter();
        const float cost = 2 * combinedArea;               // a new parent of this node and the leaf
        const float inherited = 2 * (combinedArea - area); // what every deeper choice adds here
        // Price of going down into a child: a leaf child would need a new parent of the grown
        // size, an inner child only grows. With area 10 growing to 12, stopping costs 24 and the
        // inherited part is 4; a leaf child grown to 9 costs 13, an inner one going from 6 to 7
        // costs 5 and is chosen.
        auto descendCost = [&](int child) {
            const Node& c = nodes_[child];
            const float grown = Aabb::Union(leafBox, c.box).perimeter();
            return (c.isLeaf() ? grown : grown - c.box.perimeter()) + inherited;
        };
        const float cost1 = descendCost(node.child1);
        const float cost2 = descendCost(node.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 <= cost2 ? node.child1 : node.child2;
    }

    const int sibling = index;
    const int oldParent = nodes_[sibling].parent;
    // Takes the sibling's place in the tree, with the sibling and the new leaf as its children.
    const int newParent = Allocate();
    nodes_[newParent].parent = oldParent;
    nodes_[newParent].child1 = sibling;
    nodes_[newParent].child2 = leaf;
    nodes_[sibling].parent = newParent;
    nodes_[leaf].parent = newParent;
    if (oldParent == kNull) {
        root_ = newParent;
    } else if (nodes_[oldParent].child1 == sibling) {
        nodes_[oldParent].child1 = newParent;
    } else {
        nodes_[oldParent].child2 = newParent;
    }
    // Starts at the new node itself, whose box, height and categories haven't been set yet.
    RefitUpwards(newParent);
}

// Unlinks the leaf without freeing it, so MoveLeaf can insert it again. Its parent would be left
// with one child, so that node is freed and the sibling moves up.
void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = kNull;
        return;
    }
    const int parent = nodes_[leaf].parent;
    const int grandParent = nodes_[parent].parent;
    const int sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
    // Only after the grandparent and sibling have been read, as Free resets the links.
    Free(parent);
    nodes_[leaf].parent = kNull;
    nodes_[sibling].parent = grandParent;
    if (grandParent == kNull) {
        root_ = sibling;
        return;
    }
    if (nodes_[grandParent].child1 == parent) {
        nodes_[grandParent].child1 = sibling;
    } else {
        nodes_[grandParent].child2 = sibling;
    }
    RefitUpwards(grandParent);
}

// If one child of `a` is more than one level taller than the other, lifts the taller child into
// a's place and hands a the shorter of its grandchildren. Returns the node now in a's place.
int AabbTree::Balance(int a) {
    if (nodes_[a].isLeaf() || nodes_[a].height < 2) return a;
    const int b = nodes_[a].child1;
    const int c = nodes_[a].child2;
    const int balance = nodes_[c].height - nodes_[b].height;
    if (balance >= -1 && balance <= 1) return a;

    const bool liftSecond = balance > 1;
    const int up = liftSecond ? c : b; // the taller child, lifted into a's place
    // The lifted child is at least two levels high here, so it is an inner node and both
    // grandchildren exist.
    const int f = nodes_[up].child1;
    const int g = nodes_[up].child2;
    // With heights b = 0, c = 2, f = 1 and g = 0, c is lifted and keeps f while a takes g: a ends
    // at height 1 and c at 2, where a stood at 3 before.
    const int keep = nodes_[f].height > nodes_[g].height ? f : g; // stays under `up`
    const int give = keep == f ? g : f;                           // goes down to `a`

    nodes_[up].parent = nodes_[a].parent;
    if (nodes_[a].parent == kNull) {
        root_ = up;
    } else if (nodes_[nodes_[a].parent].child1 == a) {
        nodes_[nodes_[a].parent].child1 = up;
    } else {
        nodes_[nodes_[a].parent].child2 = up;
    }
    nodes_[up].child1 = a;
    nodes_[up].child2 = keep;
    nodes_[a].parent = up;
    if (liftSecond) {
        nodes_[a].child2 = give;
    } else {
        nodes_[a].child1 = give;
    }
    nodes_[give].parent = a;
    // The order matters: a is now a child of `up`, whose box and height build on a's.
    Refit(a);
    Refit(up);
    return up;
}

// Frees every inner node and builds anew over the leaves. A tree of n leaves has n - 1 inner
// nodes, so the freed ones are enough and the vector doesn't grow. The build sets no limit on
// height differences; later inserts and removals rotate nodes along their paths.
void AabbTree::Rebuild() {
    if (root_ == kNull) return;
    std::vector<int> leaves;
    leaves.reserve(leafCount_);
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        if (nodes_[i].height < 0) continue; // free
        if (nodes_[i].isLeaf()) {
            leaves.push_back(i);
        } else {
            Free(i);
        }
    }
    root_ = BuildRange(leaves.data(), static_cast<int>(leaves.size()));
    nodes_[root_].parent = kNull;
}

// Builds a subtree over leaves[0, count): binned surface-area split of the leaves' centres along
// the axis where they spread most, falling back to halves when the centres coincide.
int AabbTree::BuildRange(int* leaves, int count) {
    if (count == 1) return leaves[0];
    Aabb centres{nodes_[leaves[0]].box.center(), nodes_[leaves[0]].box.center()};
    for (int i = 1; i < count; ++i) {
        const Vector3 c = nodes_[leaves[i]].box.center();
        centres = Aabb::Union(centres, {c, c});
    }
    const Vector3 spread = centres.max - centres.min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Stands when the centres coincide. With at least two leaves, both halves are non-empty.
    int split = count / 2;
    if (spread[axis] > 0) {
        constexpr int kBins = 16;
        struct Bin {
            Aabb box;
            int count = 0;
        };
        std::array<Bin, kBins> bins;
        const float scale = kBins / spread[axis];
        auto binOf = [&](int leaf) {
            const int b = static_cast<int>((nodes_[leaf].box.center()[axis] - centres.min[axis]) * scale);
            // The largest centre lands just past the end: for a spread of 8 the scale is 2, so an
            // offset of 3 goes to bin 6 and one of 8 to 16, clamped to 15.
            return std::clamp(b, 0, kBins - 1);
        };
        for (int i = 0; i < count; ++i) {
            Bin& bin = bins[binOf(leaves[i])];
            bin.box = bin.count == 0 ? nodes_[leaves[i]].box : Aabb::Union(bin.box, nodes_[leaves[i]].box);
            ++bin.count;
        }
        // Cost of splitting after bin k: area times leaf count on each side.
        std::array<float, kBins> leftCost{};
        Aabb box;
        int n = 0;
        for (int k = 0; k < kBins - 1; ++k) {
            // Empty bins are skipped because their box holds nothing to join.
            if (bins[k].count) box = n == 0 ? bins[k].box : Aabb::Union(box, bins[k].box);
            n += bins[k].count;
            leftCost[k] = n ? box.perimeter() * n : 0;
        }
        float best = std::numeric_limits<float>::infinity();
        int bestBin = -1;
        // The box left from the first sweep needs no reset: with n at 0, the first filled bin
        // replaces it.
        n = 0;
        for (int k = kBins - 1; k > 0; --k) {
            if (bins[k].count) box = n == 0 ? bins[k].box : Aabb::Union(box, bins[k].box);
            n += bins[k].count;
            // Bins k and up on the right are paired with the stored cost of bins 0 to k - 1 on the
            // left.
            const float cost = leftCost[k - 1] + (n ? box.perimeter() * n : 0);
            // Both sides must hold a leaf, or the recursion would get an empty range.
            if (n > 0 && n < count && cost < best) {
                best = cost;
                bestBin = k - 1;
            }
        }
        if (bestBin >= 0) {
            // Uses the same binning as the counts above, so the parts match the split that was
            // costed. Leaves are reordered in place.
            int* middle = std::partition(leaves, leaves + count, [&](int leaf) { return binOf(leaf) <= bestBin; });
            split = static_cast<int>(middle - leaves);
        } else {
            // No bin boundary qualified, so the leaves are halved around the median centre on this
            // axis.
            std::nth_element(leaves, leaves + split, leaves + count,
                             [&](int a, int b) { return nodes_[a].box.center()[axis] < nodes_[b].box.center()[axis]; });
        }
    }
    // Both subtrees are finished before their parent is allocated, so Refit reads final boxes and
    // heights.
    const int left = BuildRange(leaves, split);
    const int right = BuildRange(leaves + split, count - split);
    const int node = Allocate();
    nodes_[node].child1 = left;
    nodes_[node].child2 = right;
    nodes_[left].parent = node;
    nodes_[right].parent = node;
    Refit(node);
    return node;
}

// Compares a node with its direct children and recurses, adding the leaves it meets to `leaves`.
// Heights must be consistent, but a difference between siblings isn't rejected.
bool AabbTree::IsValidNode(int index, int parent, int& leaves) const {
    const Node& node = nodes_[index];
    if (node.parent != parent) return false;
    if (node.isLeaf()) {
        ++leaves;
        return node.height == 0 && node.child2 == kNull;
    }
    if (node.child2 == kNull) return false;
    const Node& a = nodes_[node.child1];
    const Node& b = nodes_[node.child2];
    if (node.height != 1 + std::max(a.height, b.height)) return false;
    // Exact comparison works because Refit forms the box with the same union.
    if (!(node.box == Aabb::Union(a.box, b.box))) return false;
    if (node.categories != (a.categories | b.categories)) return false;
    return IsValidNode(node.child1, index, leaves) && IsValidNode(node.child2, index, leaves);
}

bool AabbTree::IsValid() const {
    int leaves = 0;
    if (root_ != kNull && !IsValidNode(root_, kNull, leaves)) return false;
    // Catches leaves that were counted but can't be reached; an empty tree must have a count of 0.
    return leaves == leafCount_;
}

} // namespace platform
