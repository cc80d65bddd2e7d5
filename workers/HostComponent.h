#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "workers/WorkerComponent.h"

namespace Velmor {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace Velmor

namespace Bellhop {

class GuestComponent;
class LivingRoom;

// The hired host: fills free rooms from the reception queue, one guest at a
// time, through the guest's own Collect and Settle as the avatar's carrying
// does. Every 2 s while it carries nothing it picks the last free room of the
// scene and walks to the eligible guest with the largest ZPosition (the queue's
// head), aiming again each time at the guest's side facing it; within kArrival
// of that point (or on it), it picks the guest up (unless the avatar took it,
// or the guest is gone, settled or carried: then it drops the errand) and walks
// to the room. A room taken meanwhile sends it looking for another every
// 1 s, waiting with the guest where it stands. With no free room or no guest
// it walks home (its local position at start, used as a world destination).
// Arrival checks are armed one frame after each destination is set. The
// animator gets "Move" (walking empty-handed), "MoveCatch" (walking with a
// guest) and "CarryIdle" (holding one). Main thread only.
class HostComponent final : public WorkerComponent {
public:
    static constexpr float kSearchSeconds = 2.0f;
    static constexpr float kRoomSearchSeconds = 1.0f;
    // Remaining distance (m) below which a guest or room counts as reached.
    static constexpr float kArrival = 1.1f;
    // How far from a guest's middle the host walks to pick it up (m): the two
    // agents' radii, so they just touch.
    static constexpr float kBeside = 0.8f;

    // Where the host is in its round, read from its flags.
    enum class State { NotHired, Free, ToGuest, ToRoom, RoomSearch };
    State GetState() const;

    GuestComponent* CurrentGuest() const;
    LivingRoom* CurrentRoom() const;
    std::int32_t CollectedGuestsCount() const { return _collectedGuestsCount; }
    const Velmor::Vector3& InitPosition() const { return _initPosition; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(Velmor::TypeBuilder<HostComponent>& t);
    static std::string Validate(const HostComponent& host);

protected:
    std::string_view HireEvent() const override;

private:
    Velmor::Routine FindTargets();
    void FindFreeRooms();
    void FindFreeGuests();
    void MoveToGuest();
    void CollectGuest(GuestComponent& guest);
    void SettleGuest();
    Velmor::Routine FindRooms();
    Velmor::Routine SetGuestFlag();
    Velmor::Routine SetRoomFlag();
    // False when the agent has no walkable point near `destination`.
    bool WalkTo(const Velmor::Vector3& destination);
    // The errand ends with nothing carried: the host is free.
    void DropErrand();

    Velmor::Ref<Velmor::GameObject> _stackContainer;
    std::int32_t _collectedGuestsCount = 0;
    std::vector<Velmor::Ref<GuestComponent>> _collectedGuests;
    Velmor::Ref<Velmor::NavMeshAgent> _navAgent;
    Velmor::Ref<LivingRoom> _currentRoom;
    Velmor::Ref<GuestComponent> _currentGuest;
    Velmor::Vector3 _initPosition{0.0f};
    bool _inProccess = false;
    bool _onRoomWay = false;
    bool _onGuestWay = false;
    Velmor::Ref<Velmor::Animator> _animator;
    bool _findRoom = false;
    // A re-routed room arrival also counts at remaining distance exactly 0.
    bool _findRoomNeed = false;
};

}  // namespace Bellhop
