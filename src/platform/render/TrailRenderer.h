#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// A point its object passed, with the game time it was there.
struct TrailPoint {
    Vector3 position;
    double time = 0;
};

// A ribbon behind a moving object (bullet tracers): the positions its object passed in the last
// `time` seconds of game time, drawn facing the camera, fading out towards the oldest point.
// Positions are taken in LateUpdate, after the frame's moves. Enabling it starts a fresh trail,
// so an object taken from a pool does not streak from where it last was.
class TrailRenderer : public Component {
public:
    float time = 0.2f;              // seconds a point stays
    float width = 0.05f;            // metres
    Color color = Color::white();   // at the head; the tail fades to transparent
    float minVertexDistance = 0.1f; // metres the object moves before a new point is kept
    bool emitting = true;           // whether new points are added (old ones still expire)

    // The kept points, oldest first.
    const std::vector<TrailPoint>& points() const { return points_; }
    // The trail to draw, oldest first: the kept points, then, while emitting, the object's
    // position now (the head moves with the object between kept points).
    std::vector<TrailPoint> path() const;
    // The colour of a point of the trail that was there at `pointTime`, by its age now.
    Color ColorAt(double pointTime) const;
    void Clear() { points_.clear(); }

    // --- hooks
    void OnEnable() override { Clear(); }
    void LateUpdate() override;
    // Reads time, width, color, minVertexDistance and emitting.
    void Load(Fields& fields) override;

private:
    // A vector, not a deque: a pooled tracer keeps its room from one shot to the next.
    std::vector<TrailPoint> points_;
};

} // namespace platform
