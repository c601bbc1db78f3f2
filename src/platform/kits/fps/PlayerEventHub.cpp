#include "platform/kits/fps/PlayerEventHub.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace platform {

double Activity::Now() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().time : 0.0;
}

void PlayerEventHub::Load(Fields& f) {
    bool fp = firstPerson.Get();
    f.Get("firstPerson", fp);
    firstPerson.Set(fp);
}

} // namespace platform
