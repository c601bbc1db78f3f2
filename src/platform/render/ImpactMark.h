#pragma once

#include <string>
#include <utility>

#include "platform/object/Component.h"

namespace platform {

// Where a shot struck a surface, for a front end to leave a mark and a puff there: the object's
// position is the point and its forward goes into the surface; `surface` names what was struck
// (its tag). Drawing only: nothing of the simulation reads it.
//
// Data: "surface" ("Untagged").
class ImpactMark : public Component {
public:
    std::string surface = "Untagged";

    // Names the surface just struck, for the front end to take as a new mark.
    void Strike(const std::string& tag) {
        surface = tag;
        fresh_ = true;
    }
    // Whether there is a mark the front end has not taken yet (one since the last enabling or
    // Strike); true once for each.
    bool TakeFresh() { return std::exchange(fresh_, false); }

    void Load(Fields& fields) override;
    void OnEnable() override { fresh_ = true; }

private:
    bool fresh_ = false;
};

} // namespace platform
