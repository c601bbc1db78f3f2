#include "platform/audio/Noises.h"

namespace platform {

int Noises::AddListener(Listener listener) { return static_cast<int>(listeners_.Add(std::move(listener))); }

void Noises::RemoveListener(int id) { listeners_.Remove(static_cast<ListenerList<void(Vector3, float)>::Id>(id)); }

void Noises::Emit(Vector3 position, float range) {
    if (range > 0) listeners_(position, range);
}

} // namespace platform
