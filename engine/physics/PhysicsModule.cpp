#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerContacts.h"

namespace Velmor {

namespace {

// Collision categories. The library only pairs bodies when one is dynamic, and a
// trigger must also notice static and kinematic partners, so kinematic
// Rigidbodies are simulated as very heavy dynamic bodies. These masks keep such a
// body from colliding with static or other kinematic solids, as a kinematic body
// would; triggers pair with everything.
constexpr std::uint16_t kStaticSolid = 0x0001;
constexpr std::uint16_t kDynamicSolid = 0x0002;
constexpr std::uint16_t kKinematicSolid = 0x0004;
constexpr std::uint16_t kTrigger = 0x0008;
constexpr std::uint16_t kEverything = 0xFFFF;

// Heavy enough that a dynamic body's push moves it by far less than the
// simulation's slop; it is put back at its transform every step anyway.
constexpr float kKinematicMass = 1.0e6f;
constexpr float kMinMass = 0.001f;

b2Filter FilterFor(PhysicsBody::Kind kind, bool trigger) {
    b2Filter filter;
    if (trigger) {
        filter.categoryBits = kTrigger;
        filter.maskBits = kEverything;
        return filter;
    }
    switch (kind) {
        case PhysicsBody::Kind::Static:
            filter.categoryBits = kStaticSolid;
            filter.maskBits = kDynamicSolid | kTrigger;
            break;
        case PhysicsBody::Kind::Dynamic:
            filter.categoryBits = kDynamicSolid;
            filter.maskBits = kEverything;
            break;
        case PhysicsBody::Kind::Kinematic:
            filter.categoryBits = kKinematicSolid;
            filter.maskBits = kDynamicSolid | kTrigger;
            break;
    }
    return filter;
}

PhysicsBody::Kind KindOf(const Rigidbody* rigidbody) {
    if (!rigidbody)
        return PhysicsBody::Kind::Static;
    return rigidbody->IsKinematic() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
}

float PlaneAngle(const Quaternion& rotation) {
    const Vector3 forward = rotation * Vectors::kForward;
    if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
        return PhysicsWorld::YawToPlaneAngle(std::atan2(forward.x, forward.z) * kRadToDeg);
    }
    // Facing straight up or down: the right vector still lies in the plane.
    const Vector3 right = rotation * Vectors::kRight;
    return PhysicsWorld::YawToPlaneAngle(std::atan2(-right.z, right.x) * kRadToDeg);
}

// Our own additions and removals account for their ends themselves.
class RecordingPause {
public:
    explicit RecordingPause(PhysicsWorld& world) : _world(world), _was(world.IsRecording()) {
        world.SetRecording(false);
    }
    ~RecordingPause() { _world.SetRecording(_was); }
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

private:
    PhysicsWorld& _world;
    bool _was;
};

}  // namespace

PhysicsModule::PhysicsModule() = default;

PhysicsModule::~PhysicsModule() {
    ForgetAll();
}

void PhysicsModule::OnSceneLoaded(Scene& scene) {
    // Rigidbodies first, so their objects' colliders are built dynamic at once.
    const std::vector<Component*> components = scene.AllComponents();
    for (Component* component : components) {
        auto* rigidbody = dynamic_cast<Rigidbody*>(component);
        if (rigidbody && !rigidbody->_body && rigidbody->IsActiveAndEnabled() &&
            !rigidbody->GetGameObject().IsDestroying()) {
            Attach(*rigidbody);
        }
    }
    for (Component* component : components) {
        auto* collider = dynamic_cast<Collider*>(component);
        if (collider && !collider->_body && collider->IsActiveAndEnabled() &&
            !collider->GetGameObject().IsDestroying()) {
            Attach(*collider);
        }
    }
}

void PhysicsModule::OnSceneUnloading(Scene& scene) {
    std::vector<std::size_t> leaving;
    bool othersStay = false;
    ForEachBody([&](PhysicsBody& body) {
        if (&body.object->GetScene() == &scene) {
            leaving.push_back(body.slot);
        } else {
            othersStay = true;
        }
    });
    if (!othersStay) {
        ForgetAll();
        return;
    }
    // Bodies kept across the load (another scene) stay; their partners in the
    // leaving scene go without exits on either side, as with ForgetAll.
    for (const std::size_t slot : leaving) {
        PhysicsBody& body = Slot(slot);
        if (body.inUse)
            DropBody(body, false);
    }
}

void PhysicsModule::ForgetAll() {
    RecordingPause pause(_world);
    ForEachBody([&](PhysicsBody& body) {
        for (Collider* collider : body.colliders) {
            collider->_body = nullptr;
            collider->_fixture = nullptr;
            collider->_touches.clear();
            collider->_revalidate = false;
        }
        if (body.rigidbody)
            body.rigidbody->_body = nullptr;
        _world.Native().DestroyBody(body.body);
    });
    _pages.clear();
    _slotCount = 0;
    _freedSlots.clear();
    _reusableSlots.clear();
    _dynamicBodies.clear();
    _dynamicListStale = false;
    _byObject.clear();
    _revalidating.clear();
    _contacts.clear();
    _world.TakeSensorContacts(_contacts);
    _contacts.clear();
    _liveBodies = 0;
}

// --- attaching --------------------------------------------------------------

PhysicsBody* PhysicsModule::FindBody(const GameObject& object) const {
    auto it = _byObject.find(&object);
    return it == _byObject.end() ? nullptr : it->second;
}

PhysicsBody& PhysicsModule::NewBody(GameObject& object, Rigidbody* rigidbody) {
    std::size_t slot = _slotCount;
    if (_reusableSlots.empty()) {
        if (_slotCount % kPageSize == 0)
            _pages.push_back(std::make_unique<PhysicsBody[]>(kPageSize));
        ++_slotCount;
    } else {
        slot = _reusableSlots.back();
        _reusableSlots.pop_back();
    }
    PhysicsBody& ref = Slot(slot);
    ref = PhysicsBody{};
    ref.object = &object;
    ref.transform = &object.GetTransform();
    ref.rigidbody = rigidbody;
    ref.kind = KindOf(rigidbody);
    ref.slot = slot;
    ref.inUse = true;
    _byObject.emplace(&object, &ref);
    ++_liveBodies;
    CreateNativeBody(ref);
    return ref;
}

void PhysicsModule::CreateNativeBody(PhysicsBody& body) {
    const Transform& transform = *body.transform;
    const Vector3 position = transform.Position();
    b2BodyDef def;
    def.type = body.kind == PhysicsBody::Kind::Static ? b2_staticBody : b2_dynamicBody;
    def.position.Set(position.x, position.z);
    def.angle = PlaneAngle(transform.Rotation());
    def.fixedRotation = true;
    // A sleeping body would miss a static trigger that is moved onto it.
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    if (body.kind == PhysicsBody::Kind::Dynamic) {
        def.linearVelocity.Set(body.rigidbody->_velocity.x, body.rigidbody->_velocity.z);
    }
    body.body = _world.Native().CreateBody(&def);
    _dynamicListStale = true;
    body.syncedVersion = transform.Version();
    body.syncedScale = transform.LossyScale();
    body.syncedPlane = {def.position.x, def.position.y};
    body.syncedAngle = def.angle;
    ApplyMass(body);
}

void PhysicsModule::ApplyMass(PhysicsBody& body) {
    if (body.kind == PhysicsBody::Kind::Static)
        return;
    b2MassData mass;
    const float authored = body.rigidbody->_mass;
    const float dynamicMass = std::isfinite(authored) && authored > kMinMass ? authored : kMinMass;
    mass.mass = body.kind == PhysicsBody::Kind::Kinematic ? kKinematicMass : dynamicMass;
    mass.center.SetZero();
    mass.I = 0.0f;
    body.body->SetMassData(&mass);
}

void PhysicsModule::CreateFixture(PhysicsBody& body, Collider& collider) {
    const Collider::Footprint footprint = collider.MakeFootprint(body.syncedScale);
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (footprint.circle) {
        circle.m_p.Set(footprint.center.x, footprint.center.y);
        circle.m_radius = footprint.radius;
        def.shape = &circle;
    } else {
        box.SetAsBox(footprint.halfExtents.x, footprint.halfExtents.y,
                     b2Vec2(footprint.center.x, footprint.center.y), 0.0f);
        def.shape = &box;
    }
    // Mass comes from the Rigidbody, not from shape areas.
    def.density = 0.0f;
    def.isSensor = collider._isTrigger;
    def.filter = FilterFor(body.kind, collider._isTrigger);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider._fixture = body.body->CreateFixture(&def);
    body.fixturesChanged = true;
    if (!collider._touches.empty() && !collider._revalidate) {
        collider._revalidate = true;
        _revalidating.push_back(&collider);
    }
}

void PhysicsModule::DestroyFixture(Collider& collider) {
    if (!collider._fixture)
        return;
    RecordingPause pause(_world);
    collider._body->body->DestroyFixture(collider._fixture);
    collider._fixture = nullptr;
    // Taking a fixture away resets the mass to the shapes' (none).
    ApplyMass(*collider._body);
}

void PhysicsModule::RebuildNativeBody(PhysicsBody& body) {
    {
        RecordingPause pause(_world);
        _world.Native().DestroyBody(body.body);
    }
    body.body = nullptr;
    for (Collider* collider : body.colliders)
        collider->_fixture = nullptr;
    CreateNativeBody(body);
    for (Collider* collider : body.colliders)
        CreateFixture(body, *collider);
}

void PhysicsModule::Attach(Collider& collider) {
    if (collider._body)
        return;
    PhysicsBody* found = FindBody(collider.GetGameObject());
    PhysicsBody& body = found ? *found : NewBody(collider.GetGameObject(), nullptr);
    collider._module = this;
    collider._body = &body;
    body.colliders.push_back(&collider);
    CreateFixture(body, collider);
}

void PhysicsModule::Detach(Collider& collider, bool raiseExits) {
    if (!collider._body)
        return;
    PhysicsBody& body = *collider._body;
    DestroyFixture(collider);
    std::erase(body.colliders, &collider);
    collider._body = nullptr;
    if (collider._revalidate) {
        std::erase(_revalidating, &collider);
        collider._revalidate = false;
    }
    FreeIfEmpty(body);
    // Last: the calls may change anything, this body included.
    TriggerContacts::EndAll(collider, raiseExits);
}

void PhysicsModule::Reshape(Collider& collider) {
    if (!collider._body)
        return;
    DestroyFixture(collider);
    CreateFixture(*collider._body, collider);
}

void PhysicsModule::Attach(Rigidbody& rigidbody) {
    if (rigidbody._body)
        return;
    PhysicsBody* body = FindBody(rigidbody.GetGameObject());
    // One Rigidbody drives an object; a second one stays inert.
    if (body && body->rigidbody)
        return;
    rigidbody._module = this;
    if (!body) {
        rigidbody._body = &NewBody(rigidbody.GetGameObject(), &rigidbody);
        return;
    }
    rigidbody._body = body;
    body->rigidbody = &rigidbody;
    body->kind = KindOf(&rigidbody);
    RebuildNativeBody(*body);
}

void PhysicsModule::Detach(Rigidbody& rigidbody, bool raiseExits) {
    if (!rigidbody._body)
        return;
    PhysicsBody& body = *rigidbody._body;
    // A move asked for before leaving still happens.
    if (body.pendingMove && raiseExits)
        ApplyPendingMove(body);
    const GameObject& object = *body.object;
    if (!raiseExits || object.IsDestroying() || !object.ActiveInHierarchy()) {
        // The whole object is going; its colliders go with the body.
        DropBody(body, raiseExits);
        return;
    }
    if (body.kind == PhysicsBody::Kind::Dynamic) {
        const b2Vec2 velocity = body.body->GetLinearVelocity();
        rigidbody._velocity.x = velocity.x;
        rigidbody._velocity.z = velocity.y;
    }
    rigidbody._body = nullptr;
    body.rigidbody = nullptr;
    body.kind = PhysicsBody::Kind::Static;
    if (body.colliders.empty()) {
        FreeIfEmpty(body);
    } else {
        RebuildNativeBody(body);
    }
}

void PhysicsModule::Retune(Rigidbody& rigidbody) {
    if (!rigidbody._body)
        return;
    PhysicsBody& body = *rigidbody._body;
    const PhysicsBody::Kind kind = KindOf(&rigidbody);
    if (kind == body.kind) {
        ApplyMass(body);
        return;
    }
    if (body.kind == PhysicsBody::Kind::Dynamic) {
        const b2Vec2 velocity = body.body->GetLinearVelocity();
        rigidbody._velocity.x = velocity.x;
        rigidbody._velocity.z = velocity.y;
    }
    body.kind = kind;
    RebuildNativeBody(body);
}

void PhysicsModule::FreeIfEmpty(PhysicsBody& body) {
    if (!body.colliders.empty() || body.rigidbody)
        return;
    {
        RecordingPause pause(_world);
        _world.Native().DestroyBody(body.body);
    }
    _byObject.erase(body.object);
    body.inUse = false;
    body.body = nullptr;
    body.object = nullptr;
    body.transform = nullptr;
    _freedSlots.push_back(body.slot);
    _dynamicListStale = true;
    --_liveBodies;
}

void PhysicsModule::DropBody(PhysicsBody& body, bool raiseExits) {
    std::vector<Collider*> leaving;
    leaving.swap(body.colliders);
    for (Collider* collider : leaving) {
        collider->_fixture = nullptr;
        collider->_body = nullptr;
        if (collider->_revalidate) {
            std::erase(_revalidating, collider);
            collider->_revalidate = false;
        }
    }
    if (body.rigidbody) {
        if (body.pendingMove && raiseExits)
            ApplyPendingMove(body);
        body.rigidbody->_pendingPosition.reset();
        body.rigidbody->_pendingRotation.reset();
        body.rigidbody->_body = nullptr;
        body.rigidbody = nullptr;
    }
    FreeIfEmpty(body);
    for (Collider* collider : leaving)
        TriggerContacts::EndAll(*collider, raiseExits);
}

void PhysicsModule::RecycleSlots() {
    _reusableSlots.insert(_reusableSlots.end(), _freedSlots.begin(), _freedSlots.end());
    _freedSlots.clear();
}

// --- the step ---------------------------------------------------------------

void PhysicsModule::FixedStep(float seconds) {
    if (!(seconds > 0.0f))
        return;
    RecycleSlots();
    SyncBodies();
    _world.Step(seconds);
    WriteBack(seconds);
    _world.TakeSensorContacts(_contacts);
    // Colliders rebuilt since the last step kept their partners; the library has
    // now said again which of them still touch.
    for (Collider* collider : _revalidating) {
        collider->_revalidate = false;
        TriggerContacts::AppendStale(*collider, _contacts);
    }
    _revalidating.clear();
    TriggerContacts::Dispatch(_contacts);
    _contacts.clear();
}

void PhysicsModule::PlaceFromTransform(PhysicsBody& body) {
    const Transform& transform = *body.transform;
    const Vector3 scale = transform.LossyScale();
    if (scale != body.syncedScale) {
        body.syncedScale = scale;
        for (Collider* collider : body.colliders) {
            DestroyFixture(*collider);
            CreateFixture(body, *collider);
        }
    }
    const Vector3 position = transform.Position();
    const b2Vec2 plane(position.x, position.z);
    const float angle = PlaneAngle(transform.Rotation());
    if (plane != body.body->GetPosition() || angle != body.body->GetAngle()) {
        body.body->SetTransform(plane, angle);
    }
    body.syncedVersion = transform.Version();
    body.syncedPlane = {plane.x, plane.y};
    body.syncedAngle = angle;
}

void PhysicsModule::ApplyPendingMove(PhysicsBody& body) {
    body.pendingMove = false;
    Rigidbody& rigidbody = *body.rigidbody;
    if (rigidbody._pendingPosition)
        body.transform->SetPosition(*rigidbody._pendingPosition);
    if (rigidbody._pendingRotation)
        body.transform->SetRotation(*rigidbody._pendingRotation);
    rigidbody._pendingPosition.reset();
    rigidbody._pendingRotation.reset();
}

void PhysicsModule::SyncBodies() {
    std::vector<std::size_t> destroying;
    // A kinematic body that stays where it was sleeps through the step: the
    // library then leaves it out of the solver (one island, and its timers,
    // per awake body) and stops updating contacts where neither side is awake.
    // Those are contacts between it and static colliders, or another sleeper,
    // that neither moved, so nothing about them changes; it wakes when it
    // moves or gets a collider, and every sleeper wakes when a static collider
    // moves or appears (a new pair with a sleeper would go unnoticed).
    bool wakeAll = false;
    _sleepers.clear();
    ForEachBody([&](PhysicsBody& body) {
        if (body.object->IsDestroying()) {
            destroying.push_back(body.slot);
            return;
        }
        if (body.pendingMove)
            ApplyPendingMove(body);
        const bool moved = body.transform->Version() != body.syncedVersion;
        if (moved)
            PlaceFromTransform(body);
        const bool changed = moved || std::exchange(body.fixturesChanged, false);
        if (body.kind == PhysicsBody::Kind::Static)
            wakeAll = wakeAll || changed;
        if (body.kind != PhysicsBody::Kind::Kinematic)
            return;
        const b2Vec2 held(body.syncedPlane.x, body.syncedPlane.y);
        const bool pushed =
            held != body.body->GetPosition() || body.syncedAngle != body.body->GetAngle();
        if (!moved && pushed)
            body.body->SetTransform(held, body.syncedAngle);
        body.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        if (changed || pushed)
            body.body->SetAwake(true);
        else
            _sleepers.push_back(&body);
    });
    for (PhysicsBody* body : _sleepers)
        body->body->SetAwake(wakeAll);
    // Dropping raises exits, whose calls may free other bodies: go by slot
    // (no slot is reused before the next step).
    for (const std::size_t slot : destroying) {
        PhysicsBody& body = Slot(slot);
        if (body.inUse && body.object->IsDestroying())
            DropBody(body, true);
    }
}

void PhysicsModule::WriteBack(float seconds) {
    if (_dynamicListStale) {
        _dynamicBodies.clear();
        ForEachBody([&](PhysicsBody& body) {
            if (body.kind == PhysicsBody::Kind::Dynamic)
                _dynamicBodies.push_back(&body);
        });
        _dynamicListStale = false;
    }
    for (PhysicsBody* body : _dynamicBodies) {
        const b2Vec2 plane = body->body->GetPosition();
        const float rise = body->rigidbody->_velocity.y * seconds;
        if (plane.x == body->syncedPlane.x && plane.y == body->syncedPlane.y && rise == 0.0f)
            continue;
        Transform& transform = *body->transform;
        if (transform.Parent()) {
            transform.SetPosition({plane.x, transform.Position().y + rise, plane.y});
        } else {
            transform.SetLocalPosition({plane.x, transform.LocalPosition().y + rise, plane.y});
        }
        body->syncedPlane = {plane.x, plane.y};
        body->syncedVersion = transform.Version();
    }
}

}  // namespace Velmor
