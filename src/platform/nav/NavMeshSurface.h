#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

#include <functional>
#include <memory>

namespace platform {

class Scene;

// Builds the navigation mesh of the loaded scene from its static geometry when the scene loads,
// and drops it when the scene goes. Agents get the mesh here; a new build bumps version() so
// that they move onto it.
class NavMeshSurface : public EngineSystem {
public:
    // Adds a scene's static geometry to the triangle soup.
    using GeometrySource = std::function<void(Scene&, NavGeometry&)>;

    explicit NavMeshSurface(Engine& engine);

    NavMeshSettings settings; // used by the next build

    // Where geometry comes from; by default CollectBoxes. An empty source restores the default.
    void SetGeometrySource(GeometrySource source);
    // The default source: the NavMeshBox of every active object of the scene, and every static
    // solid box collider (no trigger, no rigid body).
    static void CollectBoxes(Scene& scene, NavGeometry& geometry);

    // Builds the mesh for a scene now (done by itself when a scene loads). A scene without
    // geometry gets no mesh; a failed build is logged with the scene's name. Returns whether a
    // mesh exists afterwards.
    bool Build(Scene& scene);
    // The mesh of the active scene, built first if this system was created after the scene had
    // loaded; nullptr when the scene has none.
    std::shared_ptr<const NavMesh> navMesh();
    // Bumped each time the mesh is replaced or dropped.
    unsigned version() const { return version_; }

    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    GeometrySource source_;
    std::shared_ptr<const NavMesh> mesh_;
    bool stale_ = true; // the active scene has not been built yet
    unsigned version_ = 0;
};

} // namespace platform
