#include "core/events/Listener.h"

namespace game {

bool Listener::operator==(const Listener& other) const {
    return owner_ == other.owner_ && *kind_ == *other.kind_ &&
           (handler_ == other.handler_ || handler_->SameAs(*other.handler_));
}

} // namespace game
