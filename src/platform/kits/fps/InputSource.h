#pragma once

#include <cmath>
#include <string>

#include "platform/util/ListenerList.h"

namespace platform {

// A replaceable source of input values: a chain of callbacks asked by name ("Horizontal",
// "Mouse X", "Attack"). Whoever provides input adds a callback when it starts and removes it by
// its id when it stops; the kit asks the whole chain. The chain is a ListenerList and keeps its
// rule: a callback removed while the chain is asked is not asked, and one that throws is logged
// and gives no answer.
template <class T>
class InputSource : public ListenerList<T(const std::string& name)> {
public:
    InputSource() : ListenerList<T(const std::string& name)>("input source") {}

protected:
    template <class Combine>
    T Ask(const std::string& name, T value, Combine&& combine) const {
        this->ForEach([&](const auto& call) { value = combine(value, call(name)); });
        return value;
    }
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
