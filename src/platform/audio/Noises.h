#pragma once

#include <functional>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/util/ListenerList.h"

namespace platform {

// Loud things that happen in the world (a gunshot), for whoever listens for them: soldiers
// hear a shot fired within their hearing range. Nothing is played; this is what the world's
// creatures perceive, not what the speakers do.
class Noises : public EngineSystem {
public:
    // Called with where a noise was made and how far it carries (metres).
    using Listener = std::function<void(Vector3 position, float range)>;

    explicit Noises(Engine& engine) : EngineSystem(engine) {}

    // Returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    // Tells every listener, in the order they were added (changes made meanwhile and listeners
    // that throw as in ListenerList).
    void Emit(Vector3 position, float range);

private:
    ListenerList<void(Vector3, float)> listeners_{"noise listener"};
};

} // namespace platform
