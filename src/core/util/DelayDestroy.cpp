#include "core/util/DelayDestroy.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace game {

void DelayDestroy::Load(platform::Fields& f) { f.Get("delayTime", delayTime); }

void DelayDestroy::OnEnable() { engine().Destroy(&gameObject(), delayTime); }

void DestroyObj::DestroySelfObj(float time) { engine().Destroy(&gameObject(), time); }

} // namespace game
