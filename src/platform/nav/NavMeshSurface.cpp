#include "platform/nav/NavMeshSurface.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/object/Scene.h"

namespace platform {

NavMeshSurface::NavMeshSurface(Engine& engine) : EngineSystem(engine), source_(CollectBoxes) {}

void NavMeshSurface::SetGeometrySource(GeometrySource source) {
    source_ = source ? std::move(source) : GeometrySource(CollectBoxes);
}

void NavMeshSurface::CollectBoxes(Scene& scene, NavGeometry& geometry) {
    for (GameObject* root : scene.roots()) {
        for (const NavMeshBox* box : root->GetComponentsInChildren<NavMeshBox>()) {
            if (box->enabled()) box->AddTo(geometry);
        }
    }
}

bool NavMeshSurface::Build(Scene& scene) {
    stale_ = false;
    ++version_;
    mesh_.reset();
    NavGeometry geometry;
    source_(scene, geometry);
    if (geometry.empty()) return false;
    auto mesh = std::make_shared<NavMesh>();
    if (!mesh->Build(geometry, settings)) {
        Log::Error("scene \"" + scene.name() + "\": no navigation mesh: " + mesh->error());
        return false;
    }
    mesh_ = std::move(mesh);
    return true;
}

std::shared_ptr<const NavMesh> NavMeshSurface::navMesh() {
    if (stale_) Build(engine().scenes().activeScene());
    return mesh_;
}

void NavMeshSurface::OnSceneLoaded(Scene& scene) { Build(scene); }

void NavMeshSurface::OnSceneUnloading(Scene&) {
    mesh_.reset();
    stale_ = true;
    ++version_;
}

} // namespace platform
