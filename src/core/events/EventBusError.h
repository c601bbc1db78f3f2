#pragma once

#include <stdexcept>
#include <string>

namespace game {

// The error the event bus raises: a listener added, removed or triggered with the wrong
// parameter kind, or a listener built without a handler. Its text is also written to the
// error log.
class EventBusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // Writes `text` to the error log and throws it.
    [[noreturn]] static void Raise(const std::string& text);
};

} // namespace game
