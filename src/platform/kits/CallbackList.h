#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Callbacks called in the order they were added. A callback may add or remove callbacks while
// the list runs; those added run from the next call, those removed do not run.
template <class... Args>
class CallbackList {
public:
    using Id = unsigned long long;

    Id Add(std::function<void(Args...)> callback) {
        entries_.push_back({++lastId_, std::make_shared<std::function<void(Args...)>>(std::move(callback))});
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void operator()(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            const bool stillThere =
                std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
            if (stillThere && *e.call) (*e.call)(args...);
        }
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<std::function<void(Args...)>> call;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

} // namespace platform
