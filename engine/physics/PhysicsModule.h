#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Velmor {

class Collider;
class GameObject;
class Rigidbody;

// The world's physics: keeps one simulated body per object with colliders or a
// Rigidbody and runs it in each fixed step, after the components' FixedUpdate:
//   1. drops the bodies of objects being destroyed (their partners get exits);
//   2. applies MovePosition/MoveRotation, and puts every body whose transform
//      changed (moved, turned, re-scaled, re-parented, a parent moved) where its
//      object now is; kinematic bodies are held at their transforms;
//   3. steps the simulation (PhysicsWorld: 8 velocity, 3 position iterations);
//   4. writes dynamic bodies back to their transforms (x, z; y from velocity.y);
//   5. raises OnTriggerEnter/OnTriggerExit on both objects' components, in the
//      order the simulation reported the contacts.
// Components attach themselves on OnEnable and detach on OnDisable; the module
// attaches those enabled before it was added when the scene reports it loaded.
// Add it to the World before loading scenes. Main thread only.
class PhysicsModule final : public WorldModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    void OnSceneLoaded(Scene& scene) override;
    // Forgets the scene's bodies without raising exits: the whole scene goes.
    // Bodies of other scenes (objects kept across loads) stay and simply lose
    // their contacts with the scene's bodies.
    void OnSceneUnloading(Scene& scene) override;
    void FixedStep(float seconds) override;

    PhysicsWorld& GetPhysicsWorld() { return _world; }
    std::size_t BodyCount() const { return _liveBodies; }

private:
    friend class Collider;
    friend class Rigidbody;

    void Attach(Collider& collider);
    // With `raiseExits` false (a component being freed) partners are not told.
    void Detach(Collider& collider, bool raiseExits = true);
    // The collider's shape or trigger flag changed: rebuild its fixture.
    void Reshape(Collider& collider);
    void Attach(Rigidbody& rigidbody);
    void Detach(Rigidbody& rigidbody, bool raiseExits = true);
    // Kinematic flag or mass changed.
    void Retune(Rigidbody& rigidbody);

    PhysicsBody* FindBody(const GameObject& object) const;
    // A new body for `object`, driven by `rigidbody` (nullptr: static).
    PhysicsBody& NewBody(GameObject& object, Rigidbody* rigidbody);
    void CreateNativeBody(PhysicsBody& body);
    void RebuildNativeBody(PhysicsBody& body);
    void CreateFixture(PhysicsBody& body, Collider& collider);
    void DestroyFixture(Collider& collider);
    void ApplyMass(PhysicsBody& body);
    // Puts the native body where the object is; rebuilds fixtures on a new scale.
    void PlaceFromTransform(PhysicsBody& body);
    // Takes every component off the body, raising its partners' exits, and frees it.
    void DropBody(PhysicsBody& body, bool raiseExits);
    void FreeIfEmpty(PhysicsBody& body);
    // Freed slots become reusable only here, at the start of a step, so no
    // slot changes hands while a pass over the bodies is running.
    void RecycleSlots();

    void ApplyPendingMove(PhysicsBody& body);
    void SyncBodies();
    void WriteBack(float seconds);
    void ForgetAll();

    PhysicsWorld _world;
    // Bodies live in pages of kPageSize, contiguous and address-stable; slot
    // order is the order of every pass.
    static constexpr std::size_t kPageSize = 64;
    PhysicsBody& Slot(std::size_t slot) { return _pages[slot / kPageSize][slot % kPageSize]; }
    // Calls `visit` on every slot in use, in slot order. `visit` must not free
    // bodies; new ones it makes may or may not be visited.
    template <class F>
    void ForEachBody(F&& visit) {
        for (std::size_t first = 0; first < _slotCount; first += kPageSize) {
            PhysicsBody* page = _pages[first / kPageSize].get();
            const std::size_t count = std::min(kPageSize, _slotCount - first);
            for (std::size_t i = 0; i < count; ++i) {
                if (page[i].inUse)
                    visit(page[i]);
            }
        }
    }
    std::vector<std::unique_ptr<PhysicsBody[]>> _pages;
    std::size_t _slotCount = 0;
    std::vector<std::size_t> _freedSlots;  // freed this step
    std::vector<std::size_t> _reusableSlots;
    std::vector<PhysicsBody*> _dynamicBodies;  // the dynamic ones, in slot order
    std::vector<PhysicsBody*> _sleepers;       // kinematic bodies left where they were this step
    bool _dynamicListStale = false;
    std::unordered_map<const GameObject*, PhysicsBody*> _byObject;
    std::vector<SensorContact> _contacts;
    std::vector<Collider*> _revalidating;
    std::size_t _liveBodies = 0;
};

}  // namespace Velmor
