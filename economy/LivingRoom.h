#pragma once

#include <string>
#include <vector>

#include "economy/IRoom.h"
#include "economy/IStackBuyable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
class MeshRenderer;
}  // namespace Velmor

namespace Bellhop {

class GuestComponent;
class GuestEntertainment;

// A guest room: owned or not, and then free, occupied or trashed. Its state
// flag (IRoom) is true while a new guest cannot come in. Owning it is stored
// under its ID (a string equal to the key); RoomBuyingSystem opens and closes
// rooms, guests and cleaning move the flag. Its trigger volume, on its own
// object, is where the avatar buys it or settles a guest. Authored fields are
// read, never written; `_lock` marks the unbought room, and its transform is
// where gold ingots fly (its parent is the tutorial pointer's target).
// Main thread only.
class LivingRoom : public Velmor::Component, public IRoom, public IStackBuyable {
public:
    const std::string& ID() const { return _id; }
    Velmor::GameObject* TrashIcon() const { return _trashIcon.Get(); }
    bool OpenedOnStart() const { return _openedOnStart; }
    int Price() const { return _price; }
    Velmor::GameObject* RoomProps() const { return _roomProps.Get(); }
    const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& Walls() const { return _walls; }
    Velmor::GameObject* Lock() const { return _lock.Get(); }
    const std::vector<Velmor::Ref<GuestEntertainment>>& GuestEntertainments() const {
        return _guestEntertainments;
    }
    Velmor::GameObject* OutPoint() const { return _outPoint.Get(); }
    const Velmor::Vector3& GuestStayRotation() const { return _guestStayRotation; }
    // The guest staying here, or none.
    GuestComponent* CurrentGuest() const { return _currentGuest.Get(); }
    void SetCurrentGuest(Velmor::Ref<GuestComponent> guest) { _currentGuest = std::move(guest); }

    // IRoom.
    void GetPeopleRoomOrientationCharacteristics(Velmor::Transform*& room,
                                                 GuestEntertainment*& guestEntertainment,
                                                 Velmor::Transform*& outPoint,
                                                 Velmor::Vector3& stayRotation) override;
    LivingRoom& GetCurrentRoom() override { return *this; }
    void SetRoomState(bool targetState) override { _isInactive = targetState; }
    bool GetRoomState() const override { return _isInactive; }

    // IStackBuyable. The tween point is the lock's transform (the room's own
    // without a lock).
    Velmor::Transform& GetTweenPoint() override;
    int GetPrice() const override { return _price; }
    // Reached only through the gold-ingot payment: announces the room bought
    // (GetFirstRoomSignal, then GetFirstGuestSignal) and ends the ingot phase
    // ("StackDone" 1).
    void BuyRoom() override;

    static void Describe(Velmor::TypeBuilder<LivingRoom>& t);
    static std::string Validate(const LivingRoom& room);

private:
    std::string _id;
    Velmor::Ref<Velmor::GameObject> _trashIcon;
    bool _openedOnStart = false;
    int _price = 0;
    Velmor::Ref<Velmor::GameObject> _roomProps;
    std::vector<Velmor::Ref<Velmor::MeshRenderer>> _walls;
    Velmor::Ref<Velmor::GameObject> _lock;
    std::vector<Velmor::Ref<GuestEntertainment>> _guestEntertainments;
    Velmor::Ref<Velmor::GameObject> _outPoint;
    Velmor::Vector3 _guestStayRotation{0.0f};

    Velmor::Ref<GuestComponent> _currentGuest;
    // Closed until RoomBuyingSystem opens the room at start or on purchase.
    bool _isInactive = true;
};

}  // namespace Bellhop
