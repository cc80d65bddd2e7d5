#pragma once

// Store keys and authored names the economy shares with the rest of the game.
namespace Bellhop {

// Progress of the tutorial's gold-ingot phase.
inline constexpr const char* kStackDoneKey = "StackDone";
inline constexpr int kStackUntouched = -1;  // the pile lies where it was authored
inline constexpr int kStackCarried =
    0;  // the pile was picked up; the hall and "ROOM_1" are being paid
inline constexpr int kStackFinished = 1;  // "ROOM_1" paid: purchases go through the wallet

// 1 once the hall has been bought.
inline constexpr const char* kFirstOpenKey = "FirstOpen";
// Copy of PlayerData::RoomsOpenedCount, read by the guests' stay timer.
inline constexpr const char* kRoomsCountKey = "RoomsCount";
// "PART_0", "PART_1"...: 1 once that hotel part is open.
inline constexpr const char* kPartKeyPrefix = "PART_";

// The tutorial's first guest room: paid only with the gold ingots.
inline constexpr const char* kFirstRoomId = "ROOM_1";

}  // namespace Bellhop
