#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// Vectors lent for the length of a call and handed back empty, so that work done many times a
// frame (activating pooled objects, say) does not allocate once the vectors have grown. A call
// made while another holds a list gets a list of its own; leases end in the reverse order of
// borrowing, as scopes do.
template <class T>
class ScratchLists {
public:
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Take()) {}
        ~Lease() {
            list_.clear();
            --owner_.inUse_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

    Lease Borrow() { return Lease(*this); }

private:
    std::vector<T>& Take() {
        if (inUse_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<T>>());
        return *lists_[inUse_++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> lists_; // each list stays where it is while lent
    std::size_t inUse_ = 0;
};

} // namespace platform
