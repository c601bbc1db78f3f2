#include "app/host/BotRoute.h"

#include <cmath>

#include "platform/nav/NavMesh.h"

namespace host {
namespace {
constexpr float kReached = 0.8f;  // metres (seen from above) at which a corner counts as reached
constexpr float kProgress = 0.5f; // metres the walker must cover ...
constexpr int kStuckFrames = 45;  // ... within this many frames

float FlatDistance(platform::Vector3 a, platform::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

bool BotRoute::Plan(const platform::NavMesh& mesh, platform::Vector3 from, platform::Vector3 to) {
    corners_ = mesh.CalculatePath(from, to).corners; // as near as the ground goes, when not all the way
    next_ = corners_.empty() ? 0 : 1;                // the first corner is the start itself
    if (corners_.size() < 2) corners_.clear();
    return !corners_.empty();
}

void BotRoute::Clear() {
    corners_.clear();
    next_ = 0;
}

std::optional<platform::Vector3> BotRoute::Next(platform::Vector3 position) {
    while (next_ < corners_.size() && FlatDistance(position, corners_[next_]) < kReached) ++next_;
    if (empty()) return std::nullopt;
    return corners_[next_];
}

bool BotRoute::Stuck(platform::Vector3 position) {
    if (FlatDistance(position, anchor_) > kProgress) {
        anchor_ = position;
        stillFrames_ = 0;
        return false;
    }
    if (++stillFrames_ <= kStuckFrames) return false;
    stillFrames_ = 0; // reported once; counting starts over
    return true;
}

} // namespace host
