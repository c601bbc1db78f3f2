#include "platform/render/RenderAccent.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace platform {

void RenderAccent::Flash() { FlashAt(engine().time().time); }

float RenderAccent::FlashAmount(double now) const {
    const double age = now - flashedAt_;
    if (!(flashSeconds > 0) || age < 0 || age >= flashSeconds) return 0;
    return 1 - static_cast<float>(age) / flashSeconds;
}

void RenderAccent::Load(Fields& f) {
    f.Get("rimColor", rimColor);
    f.GetAtLeast("flashSeconds", flashSeconds, 0);
}

} // namespace platform
