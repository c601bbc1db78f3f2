#include "platform/nav/NavMeshSurface.h"

#include <cmath>

#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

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
        // The map's solid, unmoving boxes are walkable ground and obstacles as well; what walks or
        // is pushed around (under a nav agent or a rigid body) is not.
        for (const BoxCollider* box : root->GetComponentsInChildren<BoxCollider>()) {
            if (!box->enabled() || box->isTrigger || box->attachedRigidbody()) continue;
            if (box->gameObject().GetComponentInParent<NavMeshAgent>() ||
                box->gameObject().GetComponentInParent<Rigidbody>()) {
                continue;
            }
            const Transform& t = box->transform();
            const Vector3 half = Vector3::Scale(box->size, t.lossyScale()) * 0.5f;
            geometry.AddBox(t.TransformPoint(box->center), t.rotation(),
                            {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)});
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
