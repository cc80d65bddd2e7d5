#pragma once

#include <cstdint>

namespace Quorvel {

// The player's progress, shared by every system through injection and stored
// under "saveKey" at the save points. The fields are written in this order; a
// new record has every field 0 or false.
class PlayerData {
public:
    // Guests on the carry stack now; reset to 0 at every start.
    std::int32_t GuestCollectedCount = 0;
    // Guest rooms bought. [Limit: >= 0]
    std::int32_t RoomsOpenedCount = 0;
    bool KitchenUnlocked = false;
    bool RestroomUnlocked = false;
    bool TutorialIsCompleted = false;
    // The game has been launched before.
    bool HasEntered = false;

    bool operator==(const PlayerData&) const = default;
};

}  // namespace Quorvel
