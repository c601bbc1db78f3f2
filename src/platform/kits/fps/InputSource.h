#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A replaceable source of input values: a chain of callbacks asked by name ("Horizontal",
// "Mouse X", "Attack"). Whoever provides input adds a callback when it starts and removes it by
// its id when it stops; the kit asks the whole chain.
template <class T> class InputSource {
  public:
    using Callback = std::function<T(const std::string& name)>;
    using Id = unsigned long long;

    Id Add(Callback callback) {
        entries_.push_back({++lastId_, std::move(callback)});
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  protected:
    template <class Combine> T Ask(const std::string& name, T value, Combine&& combine) const {
        const std::vector<Entry> snapshot = entries_; // a callback may change the chain
        for (const Entry& e : snapshot) {
            if (e.call) value = combine(value, e.call(name));
        }
        return value;
    }

  private:
    struct Entry {
        Id id;
        Callback call;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

// An axis: the sum of every callback's answer (answers that are not finite numbers count as 0),
// so a keyboard and a joystick can drive the same axis.
class AxisSource : public InputSource<float> {
  public:
    float Get(const std::string& axis) const {
        return Ask(axis, 0.0f, [](float sum, float v) { return std::isfinite(v) ? sum + v : sum; });
    }
};

// A button: held when any callback says so.
class ButtonSource : public InputSource<bool> {
  public:
    bool Get(const std::string& button) const {
        return Ask(button, false, [](bool any, bool v) { return any || v; });
    }
};

} // namespace platform
