#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {
class NavMesh;
}

namespace host {

// The bot's way to a goal over the walkable ground, followed corner by corner, and whether the
// walker has stopped getting anywhere.
class BotRoute {
public:
    // Plans from `from` towards `to`, as far as the walkable ground goes (a roof ends at its
    // edge); false (and no route) when `from` is not on the ground the mesh knows.
    bool Plan(const platform::NavMesh& mesh, platform::Vector3 from, platform::Vector3 to);
    void Clear();
    bool empty() const { return next_ >= corners_.size(); }

    // The corner to head for from `position`, passing the corners already reached.
    std::optional<platform::Vector3> Next(platform::Vector3 position);

    // Fed each frame the walker pushes on: true (once) when it has hardly moved for a while.
    bool Stuck(platform::Vector3 position);

private:
    std::vector<platform::Vector3> corners_;
    std::size_t next_ = 0;
    platform::Vector3 anchor_; // where the walker was when the current stuck count started
    int stillFrames_ = 0;
};

} // namespace host
