#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class LivingRoom;

// Which guest rooms are owned. At start it opens every owned room (stored
// under its ID, or open from the start) and closes the others; during play it
// sells a room when the avatar walks into it with the price in the wallet
// (wallet purchases are closed during the gold-ingot phase), and it opens
// "ROOM_1" when the ingots have paid for it (GetFirstRoomSignal). The third
// and seventh rooms bought open hotel parts 0 and 1 (HotelPartOpenSignal).
// "ROOM_1" and rooms open from the start do not count as bought.
//
// With the platform's developer mode (the --dev option) Space and Left Shift
// open parts 0 and 1 for free; otherwise the keys do nothing.
// Needs GameData.Player with its trigger relay when it initialises.
class RoomBuyingSystem : public Quorvel::GameSystem {
public:
    static constexpr int kFirstPartRooms = 3;
    static constexpr int kSecondPartRooms = 7;

    void OnInit() override;
    void OnUpdate() override;

    // Handler of the avatar's trigger-enter event: buys the room entered, if
    // it is for sale and the wallet can pay for it now.
    void BuyRoom(Velmor::GameObject& self, Velmor::GameObject& other);
    // Opens the room: poof, furniture shown, lock hidden, walls recoloured,
    // free for guests, its ID stored as owned.
    void ActivateRoom(LivingRoom& livingRoom);
    // Opens or closes every active room of the scene by its stored ownership.
    void RoomChecker();

    static void Describe(Velmor::TypeBuilder<RoomBuyingSystem>& t);

private:
    Velmor::Ref<Velmor::GameObject> _poofVFX;
    // A palette material name (see MeshRenderer).
    std::string _activeRoomMaterial;
};

}  // namespace Bellhop
