#include "platform/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Describe(const char* what, std::uint32_t slot, std::uint32_t serial) {
    return std::string(what) + " " + std::to_string(slot) + "#" + std::to_string(serial);
}

[[noreturn]] void Fail(const char* operation, const std::string& problem) {
    throw std::invalid_argument(std::string("DynamicsWorld::") + operation + ": " + problem);
}

void CheckPose(const char* operation, Vector3 position, Quaternion rotation) {
    if (!Finite(position)) Fail(operation, "position is not a finite point");
    const float n =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    if (!std::isfinite(n) || n < 1e-12f) Fail(operation, "rotation is not a rotation");
}

// The solid without its offset and without the fields its kind does not use: bodies whose solids
// share a key share one physics shape.
BodyShape ShapeKey(const BodyShape& s) {
    BodyShape key;
    key.kind = s.kind;
    switch (s.kind) {
    case BodyShape::Kind::Box:
        key.halfExtents = s.halfExtents;
        break;
    case BodyShape::Kind::Sphere:
        key.radius = s.radius;
        break;
    case BodyShape::Kind::Capsule:
        key.radius = s.radius;
        key.height = s.height;
        key.direction = s.direction;
        break;
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const BodyShape& s, const char* operation) {
    switch (s.kind) {
    case BodyShape::Kind::Box: {
        const Vector3 h = s.halfExtents;
        if (!Finite(h) || !(h.x > 0 && h.y > 0 && h.z > 0)) Fail(operation, "box half extents must be above 0");
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        box->initializePolyhedralFeatures(); // face data for clipping against faces (see Impl)
        return box;
    }
    case BodyShape::Kind::Sphere:
        if (!std::isfinite(s.radius) || !(s.radius > 0)) Fail(operation, "sphere radius must be above 0");
        return std::make_unique<btSphereShape>(s.radius);
    case BodyShape::Kind::Capsule: {
        if (!std::isfinite(s.radius) || !(s.radius > 0)) Fail(operation, "capsule radius must be above 0");
        if (!std::isfinite(s.height) || s.height < 0) Fail(operation, "capsule height is negative or not finite");
        // The engine's capsule height runs cap to cap; the physics engine counts the cylinder only.
        const float cylinder = std::max(0.0f, s.height - 2 * s.radius);
        if (cylinder == 0) return std::make_unique<btSphereShape>(s.radius);
        switch (s.direction) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
        case CapsuleDirection::Y:
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
        }
        Fail(operation, "capsule direction is not X, Y or Z");
    }
    }
    Fail(operation, "unknown shape kind");
}

// The physics engine's island building over the moving bodies alone, where it would walk every
// object of the world twice a step: a fixed body joins no island (its tag stays -1, as the engine
// leaves it), so the thousands of a map's only cost their first step. The moving bodies are taken
// in the order of the world's object list, so the islands come out the same.
class MovingOnlyIslands : public btSimulationIslandManager {
public:
    // The world's non-static bodies in the order of its object list, kept up to date by the world.
    explicit MovingOnlyIslands(const std::vector<btCollisionObject*>& moving) : moving_(moving) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* body : moving_) {
            if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* /*world*/) override {
        int index = 0;
        for (btCollisionObject* body : moving_) {
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
                body->setCompanionId(-1);
                ++index;
            } else {
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
    }

    // What the engine's walk would give a fixed body each step.
    static void Settle(btCollisionObject& body) {
        body.setCompanionId(-2);
        body.setIslandTag(-1);
        body.setHitFraction(1);
    }

private:
    const std::vector<btCollisionObject*>& moving_;
};

// The physics engine's world, walking only its moving bodies where it would walk every object:
// a map's thousands of fixed bodies neither move nor carry a kinematic state, so they would only
// add to each step's cost. Every body enters through addRigidBody with its kind already set (a
// change of kind enters it anew), so the world's list of non-static bodies is complete.
class MovingFirstWorld : public btDiscreteDynamicsWorld {
public:
    MovingFirstWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // In place of the island manager the engine made (and frees the way it does).
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        Added(*body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        Added(*body);
    }
    // Removing swaps the last object into the gap, so the order changes.
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        movingSorted_ = false;
    }
    void removeCollisionObject(btCollisionObject* object) override {
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        movingSorted_ = false;
    }

    // Boxes of the awake moving bodies in the order of the world's object list, as the engine's own
    // walk takes them, so the broadphase is touched in the same order. A fixed body's box is
    // brought up to date where it is moved.
    void updateAabbs() override {
        SortMoving();
        for (btCollisionObject* body : moving_)
            if (body->isActive()) updateSingleAabb(body);
    }

    // Only a non-static body can be kinematic; each saves its own state, so order is free.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

    void calculateSimulationIslands() override {
        SortMoving();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }

private:
    void Added(btRigidBody& body) {
        if (body.isStaticObject()) {
            MovingOnlyIslands::Settle(body);
        } else {
            movingSorted_ = false;
        }
    }

    void SortMoving() {
        if (movingSorted_) return;
        moving_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) moving_.push_back(m_nonStaticRigidBodies[i]);
        std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        movingSorted_ = true;
    }

    std::vector<btCollisionObject*> moving_; // the non-static bodies in the order of the object list
    bool movingSorted_ = true;
    MovingOnlyIslands islands_{moving_};
};

} // namespace

BodyShape BodyShape::Box(Vector3 halfExtents, Vector3 center) {
    BodyShape s;
    s.kind = Kind::Box;
    s.halfExtents = halfExtents;
    s.center = center;
    return s;
}

BodyShape BodyShape::Sphere(float radius, Vector3 center) {
    BodyShape s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

BodyShape BodyShape::Capsule(float radius, float height, CapsuleDirection direction, Vector3 center) {
    BodyShape s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    s.center = center;
    return s;
}

struct DynamicsWorld::Impl {
    struct Body {
        std::uint32_t serial = 0; // 0 while the slot is free
        // Declared in the order they depend on each other, so they are destroyed body first.
        std::unique_ptr<btTriangleMesh> mesh;
        std::shared_ptr<btCollisionShape> shape; // shared with the bodies of the same solid
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> body;
        Vector3 center; // the solid's (and centre of mass's) offset from the body's origin
        float mass = 0;
        bool isKinematic = false;
        bool useGravity = true;
        bool frozen = false; // asleep with its joints out of the world (see Freeze)
        void* user = nullptr;
    };
    struct Joint {
        std::uint32_t serial = 0;
        BodyId a;
        BodyId b;
        std::unique_ptr<btTypedConstraint> constraint;
    };

    // Pairs of bodies whose contact groups keep them apart never reach the narrow phase. A
    // body's group is its user index 2 (Bullet starts it at -1, which counts as none).
    struct GroupFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
                return false;
            const int ga = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
            const int gb = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
            return ga <= 0 || gb <= 0 || ga == gb;
        }
    };

    GroupFilter groupFilter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    MovingFirstWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<Joint> joints;
    std::vector<std::uint32_t> freeJoints;
    std::uint32_t nextSerial = 1;
    std::uint32_t nextContactGroup = 1;
    std::vector<std::uint32_t> frozen; // slots of the frozen bodies
    std::size_t bodyCount = 0;
    // Shapes by solid, while a body uses them: a box's face data is worked out once for all the
    // boxes of its size (every corpse of a kind has the same limbs).
    std::vector<std::pair<BodyShape, std::weak_ptr<btCollisionShape>>> shapes;

    std::shared_ptr<btCollisionShape> Shape(const BodyShape& solid, const char* operation) {
        const BodyShape key = ShapeKey(solid);
        for (const auto& [k, shape] : shapes) {
            if (k != key) continue;
            if (std::shared_ptr<btCollisionShape> kept = shape.lock()) return kept;
        }
        std::shared_ptr<btCollisionShape> made = MakeShape(solid, operation);
        std::erase_if(shapes, [](const auto& entry) { return entry.second.expired(); });
        shapes.emplace_back(key, made);
        return made;
    }

    Impl() {
        world.setGravity({0, -9.81f, 0});
        world.getPairCache()->setOverlapFilterCallback(&groupFilter);
        // Clip boxes (which carry face data) against triangles with separating axes: a box lands
        // flat on a mesh with all its contacts at once instead of rocking onto them one by one.
        world.getDispatchInfo().m_enableSatConvex = true;
        // Boxes are brought up to date for moving bodies only; a fixed body is updated where it
        // is moved (SetPose), so the thousands of resting ones cost nothing per step.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // The world unhooks its objects when destroyed, so they must leave it first.
        for (Joint& j : joints)
            if (j.constraint && InWorld(j)) world.removeConstraint(j.constraint.get());
        for (Body& b : bodies)
            if (b.body) world.removeRigidBody(b.body.get());
    }

    static constexpr int kJointOut = 1; // a joint's user id while it is out of the world (Freeze)
    static bool InWorld(const Joint& j) { return j.constraint->getUserConstraintId() != kJointOut; }
    bool Frozen(BodyId id) const { return Contains(id) && bodies[id.slot].frozen; }

    // The bodies joined to `start`, directly or through others, `start` first.
    std::vector<std::uint32_t> JoinedGroup(std::uint32_t start) const {
        std::vector<std::uint32_t> group{start};
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (const Joint& j : joints) {
                if (j.serial == 0) continue;
                const BodyId self{group[i], bodies[group[i]].serial};
                const BodyId other = j.a == self ? j.b : j.b == self ? j.a : BodyId{};
                if (!Contains(other)) continue;
                if (std::find(group.begin(), group.end(), other.slot) == group.end()) group.push_back(other.slot);
            }
        }
        return group;
    }

    // A frozen body and all joined to it come back into the simulation, awake, joints and all.
    void Thaw(Body& b) {
        if (!b.frozen) return;
        const std::vector<std::uint32_t> group = JoinedGroup(static_cast<std::uint32_t>(&b - bodies.data()));
        for (const std::uint32_t slot : group) {
            Body& member = bodies[slot];
            if (!member.frozen) continue;
            member.frozen = false;
            member.body->activate(true);
            std::erase(frozen, slot);
        }
        for (Joint& j : joints) {
            if (j.serial == 0 || InWorld(j) || Frozen(j.a) || Frozen(j.b)) continue;
            world.addConstraint(j.constraint.get(), true);
            j.constraint->setUserConstraintId(0);
        }
    }

    bool Contains(BodyId id) const {
        return !id.isNull() && id.slot < bodies.size() && bodies[id.slot].serial == id.serial;
    }
    bool Contains(JointId id) const {
        return !id.isNull() && id.slot < joints.size() && joints[id.slot].serial == id.serial;
    }

    Body& Get(BodyId id, const char* operation) {
        if (!Contains(id))
            Fail(operation, Describe("body", id.slot, id.serial) +
                                (id.isNull() ? " is the null handle" : " does not exist (removed?)"));
        return bodies[id.slot];
    }

    // The centre-of-mass frame of a body whose origin is at (position, rotation).
    static btTransform MassFrame(const Body& b, Vector3 position, Quaternion rotation) {
        const Quaternion q = rotation.normalized();
        return btTransform(ToBt(q), ToBt(position + q * b.center));
    }

    BodyId Insert(Body body) {
        std::uint32_t slot;
        if (!freeBodies.empty()) {
            slot = freeBodies.back();
            freeBodies.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(bodies.size());
            bodies.emplace_back();
        }
        body.serial = nextSerial++;
        bodies[slot] = std::move(body);
        ++bodyCount;
        return {slot, bodies[slot].serial};
    }

    // Sets mass, inertia, flags and gravity from the body's kind. The body must be out of the world.
    static void ApplyKind(Body& b, btVector3 worldGravity) {
        btRigidBody& rb = *b.body;
        const bool dynamic = !b.isKinematic && b.mass > 0;
        int flags =
            rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (dynamic) {
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(b.mass, inertia);
            rb.setMassProps(b.mass, inertia);
            rb.setCollisionFlags(flags);
            rb.forceActivationState(ACTIVE_TAG);
        } else {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity({0, 0, 0});
            rb.setAngularVelocity({0, 0, 0});
            flags |= b.isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            rb.setCollisionFlags(flags);
            if (b.isKinematic) rb.forceActivationState(DISABLE_DEACTIVATION);
        }
        rb.updateInertiaTensor();
        if (b.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(worldGravity);
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity({0, 0, 0});
        }
    }

    // Re-enters a body after its kind changed, so the broadphase files it anew.
    void Rekind(Body& b) {
        Thaw(b);
        world.removeRigidBody(b.body.get());
        ApplyKind(b, world.getGravity());
        world.addRigidBody(b.body.get());
    }

    // Whether a push or a wake-up may reach the body; it thaws a frozen one.
    bool Movable(Body& b) {
        if (b.body->isStaticOrKinematicObject()) return false;
        Thaw(b);
        b.body->activate(true);
        return true;
    }
};

DynamicsWorld::DynamicsWorld() : impl_(std::make_unique<Impl>()) {}
DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) Fail("SetGravity", "gravity is not finite");
    impl_->world.setGravity(ToBt(gravity));
}

Vector3 DynamicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void DynamicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->world.stepSimulation(dt, 0);
    // A frozen body that something ran into woke up: its joints come back with it.
    for (std::size_t i = impl_->frozen.size(); i-- > 0;) {
        if (i >= impl_->frozen.size()) continue; // a thaw took several
        Impl::Body& b = impl_->bodies[impl_->frozen[i]];
        if (b.body->isActive()) impl_->Thaw(b);
    }
}

std::uint32_t DynamicsWorld::NewContactGroup() { return impl_->nextContactGroup++; }

BodyId DynamicsWorld::AddBody(const BodyDesc& desc) {
    const char* op = "AddBody";
    CheckPose(op, desc.position, desc.rotation);
    if (!std::isfinite(desc.mass) || desc.mass < 0) Fail(op, "mass is negative or not finite");
    if (!Finite(desc.shape.center)) Fail(op, "shape center is not a finite point");
    Impl::Body b;
    b.shape = impl_->Shape(desc.shape, op);
    b.center = desc.shape.center;
    b.mass = desc.mass;
    b.isKinematic = desc.isKinematic;
    b.useGravity = desc.useGravity;
    b.user = desc.user;
    const btTransform frame = Impl::MassFrame(b, desc.position, desc.rotation);
    b.motion = std::make_unique<btDefaultMotionState>(frame);
    btRigidBody::btRigidBodyConstructionInfo info(0, b.motion.get(), b.shape.get());
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setDamping(desc.linearDamping, desc.angularDamping);
    b.body->setUserIndex2(static_cast<int>(desc.contactGroup));
    if (!desc.collides)
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Impl::ApplyKind(b, impl_->world.getGravity());
    impl_->world.addRigidBody(b.body.get());
    // Gravity again: adding a body hands it the world's gravity.
    if (!b.useGravity) b.body->setGravity({0, 0, 0});
    btRigidBody* raw = b.body.get();
    const BodyId id = impl_->Insert(std::move(b));
    raw->setUserIndex(static_cast<int>(id.slot));
    return id;
}

BodyId DynamicsWorld::AddStaticBox(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    BodyDesc desc;
    desc.shape = BodyShape::Box(halfExtents);
    desc.mass = 0;
    desc.position = center;
    desc.rotation = rotation;
    return AddBody(desc);
}

BodyId DynamicsWorld::AddStaticMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices) {
    const char* op = "AddStaticMesh";
    if (indices.empty() || indices.size() % 3 != 0)
        Fail(op, std::to_string(indices.size()) + " indices do not make whole triangles");
    for (const Vector3& v : vertices)
        if (!Finite(v)) Fail(op, "a vertex is not a finite point");
    Impl::Body b;
    b.mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            if (indices[i + k] >= vertices.size())
                Fail(op, "index " + std::to_string(indices[i + k]) + " at " + std::to_string(i + k) + " is past the " +
                             std::to_string(vertices.size()) + " vertices");
        b.mesh->addTriangle(ToBt(vertices[indices[i]]), ToBt(vertices[indices[i + 1]]), ToBt(vertices[indices[i + 2]]));
    }
    b.shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
    b.motion = std::make_unique<btDefaultMotionState>(btTransform::getIdentity());
    btRigidBody::btRigidBodyConstructionInfo info(0, b.motion.get(), b.shape.get());
    info.m_friction = 0.5f;
    b.body = std::make_unique<btRigidBody>(info);
    impl_->world.addRigidBody(b.body.get());
    btRigidBody* raw = b.body.get();
    const BodyId id = impl_->Insert(std::move(b));
    raw->setUserIndex(static_cast<int>(id.slot));
    return id;
}

bool DynamicsWorld::RemoveBody(BodyId id) {
    if (!impl_->Contains(id)) return false;
    for (std::uint32_t j = 0; j < impl_->joints.size(); ++j) {
        const Impl::Joint& joint = impl_->joints[j];
        if (joint.serial != 0 && (joint.a == id || joint.b == id)) RemoveJoint({j, joint.serial});
    }
    Impl::Body& b = impl_->bodies[id.slot];
    impl_->world.removeRigidBody(b.body.get());
    std::erase(impl_->frozen, id.slot);
    b = Impl::Body{};
    impl_->freeBodies.push_back(id.slot);
    --impl_->bodyCount;
    return true;
}

bool DynamicsWorld::Contains(BodyId id) const { return impl_->Contains(id); }
std::size_t DynamicsWorld::bodyCount() const { return impl_->bodyCount; }

std::size_t DynamicsWorld::shapeCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->shapes.begin(), impl_->shapes.end(),
                                                  [](const auto& entry) { return !entry.second.expired(); }));
}

std::size_t DynamicsWorld::awakeBodyCount() const {
    std::size_t n = 0;
    for (const Impl::Body& b : impl_->bodies)
        if (b.body && !b.frozen && !b.body->isStaticObject() && b.body->isActive()) ++n;
    return n;
}

std::size_t DynamicsWorld::jointCount() const { return impl_->joints.size() - impl_->freeJoints.size(); }
void* DynamicsWorld::GetUser(BodyId id) const { return impl_->Get(id, "GetUser").user; }

Vector3 DynamicsWorld::GetPosition(BodyId id) const {
    const Impl::Body& b = impl_->Get(id, "GetPosition");
    const btTransform& t = b.body->getWorldTransform();
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * b.center;
}

Quaternion DynamicsWorld::GetRotation(BodyId id) const {
    return FromBt(impl_->Get(id, "GetRotation").body->getWorldTransform().getRotation());
}

void DynamicsWorld::SetPose(BodyId id, Vector3 position, Quaternion rotation) {
    Impl::Body& b = impl_->Get(id, "SetPose");
    CheckPose("SetPose", position, rotation);
    const btTransform frame = Impl::MassFrame(b, position, rotation);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.motion->setWorldTransform(frame);
    impl_->world.updateSingleAabb(b.body.get());
    if (!b.body->isStaticObject() && !b.frozen) b.body->activate(true); // frozen, it stays where it was put
}

void DynamicsWorld::SetPosition(BodyId id, Vector3 position) { SetPose(id, position, GetRotation(id)); }

void DynamicsWorld::SetRotation(BodyId id, Quaternion rotation) {
    // Turning about the body's origin, which moves the centre of mass when the solid is offset.
    SetPose(id, GetPosition(id), rotation);
}

Vector3 DynamicsWorld::GetVelocity(BodyId id) const {
    return FromBt(impl_->Get(id, "GetVelocity").body->getLinearVelocity());
}

void DynamicsWorld::SetVelocity(BodyId id, Vector3 velocity) {
    Impl::Body& b = impl_->Get(id, "SetVelocity");
    if (!Finite(velocity)) Fail("SetVelocity", "velocity is not finite");
    if (!impl_->Movable(b)) return;
    b.body->setLinearVelocity(ToBt(velocity));
}

Vector3 DynamicsWorld::GetAngularVelocity(BodyId id) const {
    return FromBt(impl_->Get(id, "GetAngularVelocity").body->getAngularVelocity());
}

void DynamicsWorld::SetAngularVelocity(BodyId id, Vector3 angularVelocity) {
    Impl::Body& b = impl_->Get(id, "SetAngularVelocity");
    if (!Finite(angularVelocity)) Fail("SetAngularVelocity", "angular velocity is not finite");
    if (!impl_->Movable(b)) return;
    b.body->setAngularVelocity(ToBt(angularVelocity));
}

void DynamicsWorld::ApplyImpulse(BodyId id, Vector3 impulse) {
    Impl::Body& b = impl_->Get(id, "ApplyImpulse");
    if (!Finite(impulse)) Fail("ApplyImpulse", "impulse is not finite");
    if (!impl_->Movable(b)) return;
    b.body->applyCentralImpulse(ToBt(impulse));
}

void DynamicsWorld::ApplyImpulse(BodyId id, Vector3 impulse, Vector3 worldPoint) {
    Impl::Body& b = impl_->Get(id, "ApplyImpulse");
    if (!Finite(impulse) || !Finite(worldPoint)) Fail("ApplyImpulse", "impulse or point is not finite");
    if (!impl_->Movable(b)) return;
    b.body->applyImpulse(ToBt(impulse), ToBt(worldPoint) - b.body->getCenterOfMassPosition());
}

void DynamicsWorld::AddForce(BodyId id, Vector3 force, ForceMode mode) {
    Impl::Body& b = impl_->Get(id, "AddForce");
    if (!Finite(force)) Fail("AddForce", "force is not finite");
    if (!impl_->Movable(b)) return;
    switch (mode) {
    case ForceMode::Force:
        b.body->applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        b.body->applyCentralForce(ToBt(force * b.mass));
        break;
    case ForceMode::Impulse:
        b.body->applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        b.body->applyCentralImpulse(ToBt(force * b.mass));
        break;
    }
}

void DynamicsWorld::AddForceAtPosition(BodyId id, Vector3 force, Vector3 worldPoint, ForceMode mode) {
    Impl::Body& b = impl_->Get(id, "AddForceAtPosition");
    if (!Finite(force) || !Finite(worldPoint)) Fail("AddForceAtPosition", "force or point is not finite");
    if (!impl_->Movable(b)) return;
    const btVector3 arm = ToBt(worldPoint) - b.body->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        b.body->applyForce(ToBt(force), arm);
        break;
    case ForceMode::Acceleration:
        b.body->applyForce(ToBt(force * b.mass), arm);
        break;
    case ForceMode::Impulse:
        b.body->applyImpulse(ToBt(force), arm);
        break;
    case ForceMode::VelocityChange:
        b.body->applyImpulse(ToBt(force * b.mass), arm);
        break;
    }
}

void DynamicsWorld::SetDamping(BodyId id, float linear, float angular) {
    Impl::Body& b = impl_->Get(id, "SetDamping");
    if (!std::isfinite(linear) || !std::isfinite(angular)) Fail("SetDamping", "damping is not finite");
    b.body->setDamping(linear, angular); // clamped to 0..1
}

bool DynamicsWorld::IsSleeping(BodyId id) const {
    const Impl::Body& b = impl_->Get(id, "IsSleeping");
    return b.frozen || b.body->getActivationState() == ISLAND_SLEEPING;
}

void DynamicsWorld::WakeUp(BodyId id) {
    Impl::Body& b = impl_->Get(id, "WakeUp");
    if (b.body->isStaticObject()) return;
    impl_->Thaw(b);
    b.body->activate(true);
}

void DynamicsWorld::Sleep(BodyId id) {
    Impl::Body& b = impl_->Get(id, "Sleep");
    if (b.body->isStaticOrKinematicObject()) return;
    b.body->setLinearVelocity({0, 0, 0});
    b.body->setAngularVelocity({0, 0, 0});
    b.body->setActivationState(ISLAND_SLEEPING);
}

void DynamicsWorld::Freeze(BodyId id) {
    Impl::Body& start = impl_->Get(id, "Freeze");
    if (start.frozen || start.body->isStaticOrKinematicObject()) return;
    const std::vector<std::uint32_t> group = impl_->JoinedGroup(id.slot);
    for (Impl::Joint& j : impl_->joints) {
        if (j.serial == 0 || !impl_->InWorld(j)) continue;
        const bool touches = std::any_of(group.begin(), group.end(),
                                         [&](std::uint32_t slot) { return j.a.slot == slot || j.b.slot == slot; });
        if (!touches) continue;
        impl_->world.removeConstraint(j.constraint.get());
        j.constraint->setUserConstraintId(Impl::kJointOut);
    }
    for (const std::uint32_t slot : group) {
        Impl::Body& b = impl_->bodies[slot];
        if (b.frozen || b.body->isStaticOrKinematicObject()) continue;
        b.body->setLinearVelocity({0, 0, 0});
        b.body->setAngularVelocity({0, 0, 0});
        b.body->clearForces();
        b.body->setActivationState(ISLAND_SLEEPING);
        b.frozen = true;
        impl_->frozen.push_back(slot);
    }
}

bool DynamicsWorld::IsFrozen(BodyId id) const { return impl_->Get(id, "IsFrozen").frozen; }

void DynamicsWorld::SetContactGroup(BodyId id, std::uint32_t group) {
    Impl::Body& b = impl_->Get(id, "SetContactGroup");
    if (b.body->getUserIndex2() == static_cast<int>(group)) return;
    b.body->setUserIndex2(static_cast<int>(group));
    // Entered anew, so that the pairs it already has are filtered again.
    impl_->world.removeRigidBody(b.body.get());
    impl_->world.addRigidBody(b.body.get());
}

float DynamicsWorld::GetMass(BodyId id) const { return impl_->Get(id, "GetMass").mass; }

void DynamicsWorld::SetMass(BodyId id, float mass) {
    Impl::Body& b = impl_->Get(id, "SetMass");
    if (!std::isfinite(mass) || mass < 0) Fail("SetMass", "mass is negative or not finite");
    if (b.mesh) Fail("SetMass", "a static mesh cannot be given mass");
    b.mass = mass;
    impl_->Rekind(b);
}

bool DynamicsWorld::IsKinematic(BodyId id) const { return impl_->Get(id, "IsKinematic").isKinematic; }

void DynamicsWorld::SetKinematic(BodyId id, bool isKinematic) {
    Impl::Body& b = impl_->Get(id, "SetKinematic");
    if (b.isKinematic == isKinematic) return;
    if (b.mesh) Fail("SetKinematic", "a static mesh cannot be made kinematic");
    b.isKinematic = isKinematic;
    impl_->Rekind(b);
}

bool DynamicsWorld::GetUseGravity(BodyId id) const { return impl_->Get(id, "GetUseGravity").useGravity; }

void DynamicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl::Body& b = impl_->Get(id, "SetUseGravity");
    if (b.useGravity == useGravity) return;
    b.useGravity = useGravity;
    if (useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(impl_->world.getGravity());
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity({0, 0, 0});
    }
    if (!b.body->isStaticOrKinematicObject()) b.body->activate(true);
}

JointId DynamicsWorld::AddJoint(BodyId bodyA, BodyId bodyB, Vector3 pivotWorld, JointKind kind,
                                const JointLimits& limits) {
    const char* op = "AddJoint";
    Impl::Body& a = impl_->Get(bodyA, op);
    Impl::Body* b = bodyB.isNull() ? nullptr : &impl_->Get(bodyB, op);
    if (b == &a) Fail(op, "a body cannot be joined to itself");
    impl_->Thaw(a);
    if (b) impl_->Thaw(*b);
    if (!Finite(pivotWorld)) Fail(op, "pivot is not a finite point");
    const Vector3 axisUnit = limits.axis.normalized();
    if (!Finite(limits.axis) || axisUnit.sqrMagnitude() == 0) Fail(op, "joint axis has no direction");
    for (const float angle : {limits.swing1, limits.swing2, limits.twist, limits.low, limits.high})
        if (!std::isfinite(angle)) Fail(op, "a joint limit is not finite");

    // The joint's frame in the world. The physics engine twists a cone-twist joint about the
    // frame's x and turns a hinge about its z, so that axis goes along `axis`.
    const btVector3 n = ToBt(axisUnit);
    btVector3 p, q;
    btPlaneSpace1(n, p, q); // (n, p, q) right-handed
    const btMatrix3x3 basis = kind == JointKind::ConeTwist
                                  ? btMatrix3x3(n.x(), p.x(), q.x(), n.y(), p.y(), q.y(), n.z(), p.z(), q.z())
                                  : btMatrix3x3(p.x(), q.x(), n.x(), p.y(), q.y(), n.y(), p.z(), q.z(), n.z());
    const btTransform jointFrame(basis, ToBt(pivotWorld));
    const btTransform frameA = a.body->getWorldTransform().inverse() * jointFrame;
    // Pinned to the world, the second body is the world itself, whose frame is the world's.
    btRigidBody& bodyOfB = b ? *b->body : btTypedConstraint::getFixedBody();
    const btTransform frameB = b ? b->body->getWorldTransform().inverse() * jointFrame : jointFrame;
    constexpr float kRad = 3.14159265358979f / 180.0f;

    std::unique_ptr<btTypedConstraint> constraint;
    if (kind == JointKind::ConeTwist) {
        auto cone = std::make_unique<btConeTwistConstraint>(*a.body, bodyOfB, frameA, frameB);
        // The physics engine's first swing span turns about the frame's z, the second about its y.
        cone->setLimit(std::fabs(limits.swing1) * kRad, std::fabs(limits.swing2) * kRad,
                       std::fabs(limits.twist) * kRad);
        constraint = std::move(cone);
    } else {
        if (limits.low > limits.high) Fail(op, "hinge low limit is above its high limit");
        auto hinge = std::make_unique<btHingeConstraint>(*a.body, bodyOfB, frameA, frameB);
        hinge->setLimit(limits.low * kRad, limits.high * kRad);
        constraint = std::move(hinge);
    }
    if (limits.solverIterations > 0) constraint->setOverrideNumSolverIterations(limits.solverIterations);
    impl_->world.addConstraint(constraint.get(), true);
    constexpr float kJoinedLinearSleep = 0.8f;  // m/s, as for every body
    constexpr float kJoinedAngularSleep = 2.0f; // rad/s (see AddJoint in the header)
    a.body->setSleepingThresholds(kJoinedLinearSleep, kJoinedAngularSleep);
    if (b) b->body->setSleepingThresholds(kJoinedLinearSleep, kJoinedAngularSleep);
    a.body->activate(true);
    if (b) b->body->activate(true);

    std::uint32_t slot;
    if (!impl_->freeJoints.empty()) {
        slot = impl_->freeJoints.back();
        impl_->freeJoints.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl_->joints.size());
        impl_->joints.emplace_back();
    }
    Impl::Joint& j = impl_->joints[slot];
    j.serial = impl_->nextSerial++;
    j.a = bodyA;
    j.b = bodyB;
    j.constraint = std::move(constraint);
    return {slot, j.serial};
}

bool DynamicsWorld::RemoveJoint(JointId id) {
    if (!impl_->Contains(id)) return false;
    Impl::Joint& j = impl_->joints[id.slot];
    if (Impl::InWorld(j)) impl_->world.removeConstraint(j.constraint.get());
    for (const BodyId body : {j.a, j.b})
        if (impl_->Contains(body)) impl_->bodies[body.slot].body->activate(true);
    j = Impl::Joint{};
    impl_->freeJoints.push_back(id.slot);
    return true;
}

bool DynamicsWorld::Contains(JointId id) const { return impl_->Contains(id); }

} // namespace platform
