#pragma once

#include "platform/math/Vector3.h"
#include "platform/nav/NavGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How a mesh is voxelised and which agent it is made for. Lengths in metres, angles in degrees.
struct NavMeshSettings {
    float agentRadius = 0.4f;    // the mesh keeps this far from walls and drops
    float agentHeight = 1.8f;    // free height needed above the floor
    float agentMaxClimb = 0.4f;  // highest step walked up or down
    float agentMaxSlope = 45.0f; // steepest walkable slope, below 90
    float cellSize = 0.25f;      // horizontal voxel size: finer is more exact and slower to build
    float cellHeight = 0.1f;     // vertical voxel size: the mesh lies up to this far above the surface
    int tileSize = 256;          // tile edge in cells; large maps are built tile by tile
    float minRegionArea = 2.0f;  // walkable islands smaller than this (m²) are dropped
    float snapDistance = 2.0f;   // how far a path's ends or a wander centre may lie off the mesh
};

enum class NavPathStatus {
    PathComplete, // the path reaches the requested end
    PathPartial,  // the end cannot be reached: the path stops at the reachable point nearest to it
    PathInvalid,  // no path: an end is too far off the mesh, or the mesh is not built
};

// A path as its corner points (the straight path), starting at the start snapped onto the mesh.
struct NavPath {
    NavPathStatus status = NavPathStatus::PathInvalid;
    std::vector<Vector3> corners;
};

// What a walk along the mesh surface ran into.
struct NavMeshHit {
    Vector3 position; // where the walk stopped, on the mesh
    Vector3 normal;   // the horizontal normal of the edge that was hit; zero when nothing was hit
    float distance = 0;
    bool hit = false;
};

// A navigation mesh for one kind of agent, built from static geometry. Queries are deterministic;
// they reuse scratch memory inside the mesh, so one mesh serves one thread at a time.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh, replacing any earlier one. On bad geometry or settings, or when nothing is
    // walkable, returns false, leaves the mesh empty and says why in error().
    bool Build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
    bool isBuilt() const;
    const std::string& error() const;
    const NavMeshSettings& settings() const;
    int polygonCount() const;

    // Corner points from start to end, both snapped onto the mesh; empty when the end cannot be
    // reached (see CalculatePath for the nearest reachable point).
    std::vector<Vector3> FindPath(Vector3 start, Vector3 end) const;
    NavPath CalculatePath(Vector3 start, Vector3 end) const;
    // The same into `path`, whose corner list keeps its storage (no allocation once it is large
    // enough).
    void CalculatePath(Vector3 start, Vector3 end, NavPath& path) const;

    // The point of the mesh nearest to `point`, if it lies within maxDistance.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    // Height of the mesh straight above or below `point` nearest to it, within maxVertical.
    std::optional<float> SurfaceHeight(Vector3 point, float maxVertical) const;

    // Walks along the mesh surface from start (snapped onto the mesh) toward end, seen from above.
    // Returns true when something stops the walk: an edge of the mesh (hit filled in), or a start
    // that is off the mesh (hit at the start). False when end is reached: hit.position is then end
    // on the mesh.
    bool Raycast(Vector3 start, Vector3 end, NavMeshHit& hit) const;

    // A point on the mesh within `radius` of center (measured across the ground), reachable from
    // the center, uniformly spread. `random` gives floats in [0, 1); values outside are clamped.
    // Falls back to the center on the mesh when no draw lands on it; empty when the center is off
    // the mesh.
    std::optional<Vector3> RandomPointAround(Vector3 center, float radius, const std::function<float()>& random) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
