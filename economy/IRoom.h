#pragma once

#include "engine/core/Math.h"

namespace Velmor {
class Transform;
}

namespace Bellhop {

class GuestEntertainment;
class LivingRoom;

// What guests, the host worker and the cleaning code need of a guest room.
// Pointers handed out are valid for the current frame only: hold Refs to keep
// their objects. Main thread only.
class IRoom {
public:
    virtual ~IRoom() = default;

    // The room's transform; an activity chosen uniformly at random from the
    // world's generator for this stay (nullptr for a room authored without
    // any); where a leaving guest walks out (nullptr when not authored); the
    // stay rotation, Euler degrees.
    virtual void GetPeopleRoomOrientationCharacteristics(Velmor::Transform*& room,
                                                         GuestEntertainment*& guestEntertainment,
                                                         Velmor::Transform*& outPoint,
                                                         Velmor::Vector3& stayRotation) = 0;
    virtual LivingRoom& GetCurrentRoom() = 0;
    // true: not available to a new guest (not owned, occupied or trashed); false: free.
    virtual void SetRoomState(bool targetState) = 0;
    virtual bool GetRoomState() const = 0;
};

}  // namespace Bellhop
