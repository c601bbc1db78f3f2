#include "platform/render/ImpactMark.h"

#include "platform/object/Fields.h"

namespace platform {

void ImpactMark::Load(Fields& f) { f.Get("surface", surface); }

} // namespace platform
