#include "mission/RandomPlayerPosition.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace game {

void RandomPlayerPosition::Load(platform::Fields& f) { f.Get("_playerPositionTag", _playerPositionTag); }

void RandomPlayerPosition::Awake() {
    const auto points = engine().FindGameObjectsWithTag(_playerPositionTag);
    if (points.empty()) {
        platform::Log::Error("Player Random Position List is Null");
        return;
    }
    const platform::GameObject* point = points[engine().random().Range(0, static_cast<int>(points.size()))];
    transform().SetPosition(point->transform().position());
    transform().SetEulerAngles(point->transform().eulerAngles());
}

} // namespace game
