#include "platform/kits/fps/PlayerEventHub.h"

#include "platform/object/Fields.h"

namespace platform {

void PlayerEventHub::Load(Fields& f) {
    bool fp = firstPerson.Get();
    f.Get("firstPerson", fp);
    firstPerson.Set(fp);
}

} // namespace platform
