#pragma once

#include <vector>

namespace Velmor {
class GameObject;
class World;
}  // namespace Velmor

namespace Bellhop {

class GuestComponent;
class KitchenRoomComponent;
class LivingRoom;
class MoneyStackComponent;
class PlayerComponent;
class PlayerWalletComponent;
class RestroomComponent;
class StoreroomComponent;
class TrashComponent;

// The hotel at one moment as a player sees it on screen, read (never
// changed) for the autopilot's choice: which rooms are free, trashed (and
// where their trash lies) or for sale, the guests waiting to be carried and
// those waiting for food, what the avatar carries, the money, the pointer's
// target. Lists keep the scene's order, so a choice between equals repeats
// from run to run. Pointers are valid for the current frame only.
struct HotelView {
    struct TrashedRoom {
        LivingRoom* room = nullptr;
        std::vector<TrashComponent*> pieces;  // not yet sucked in
    };

    std::vector<TrashedRoom> trashed;
    // Owned, neither occupied nor trashed.
    std::vector<LivingRoom*> freeRooms;
    // Behind a padlock, in an open part of the hotel.
    std::vector<LivingRoom*> forSale;
    // Standing in the queue or dropped: not in a room, not leaving, not carried.
    std::vector<GuestComponent*> waiting;
    // Of those, the ones set down at the storeroom: only the avatar takes
    // them again (the host takes guests from the queue alone).
    std::vector<GuestComponent*> setDown;
    // At the kitchen and not fed yet.
    std::vector<GuestComponent*> hungry;

    int carried = 0;
    bool cleaning = false;
    bool stackFull = false;
    bool canCollect = false;
    bool holdsFood = false;
    int money = 0;
    const PlayerWalletComponent* wallet = nullptr;
    // The ingot pile while ingots still lie on it.
    MoneyStackComponent* pile = nullptr;
    // What the tutorial pointer shows, while it shows anything.
    Velmor::GameObject* pointerTarget = nullptr;
    StoreroomComponent* storeroom = nullptr;
    KitchenRoomComponent* kitchen = nullptr;
    bool kitchenOwned = false;
    RestroomComponent* restroom = nullptr;
    bool restroomOwned = false;

    // The trash left in `room`, or null when it is clean.
    const TrashedRoom* TrashIn(const LivingRoom* room) const;

    // Reads the world's scene; `avatar` is GameData.Player.
    static HotelView Read(Velmor::World& world, PlayerComponent& avatar);
};

}  // namespace Bellhop
