#include "platform/audio/Noises.h"

#include <algorithm>

namespace platform {

int Noises::AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Noises::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Noises::Emit(Vector3 position, float range) {
    if (!(range > 0)) return;
    const std::vector<Entry> listeners = listeners_; // safe against changes made by a listener
    for (const Entry& e : listeners) {
        const bool stillThere =
            std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& l) { return l.id == e.id; });
        if (stillThere) e.listener(position, range);
    }
}

} // namespace platform
