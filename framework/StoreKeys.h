#pragma once

// Every key the game keeps in the world's key-value store, so the whole
// persisted state reads in one place. Each entry says who writes it and what it
// holds; values are integers unless marked, and a missing key reads as 0. A
// new key is added here, never spelt where it is used.
namespace Quorvel {

// String: the progress record PlayerData as Base64 text. Written by
// PlayerDataInstaller at the save points; the key is this very text.
inline constexpr const char* kSaveKey = "saveKey";

// The player's money. PlayerWalletComponent alone reads and writes it.
inline constexpr const char* kMoneyKey = "Money";

// Guests on the carry stack now, 0 … "StackMaximum"; StackContainer sets it to
// 0 at every scene start.
inline constexpr const char* kStackCountKey = "StackCount";
// How many guests may be carried: StackContainer seeds 1 on a first launch,
// HotelPartsUnlockingSystem raises it as hotel parts open.
inline constexpr const char* kStackMaximumKey = "StackMaximum";

// Progress of the tutorial's gold-ingot phase, one of the three values below.
// MoneyStackingSystem seeds and advances it; LivingRoom finishes it when the
// ingots have paid for "ROOM_1".
inline constexpr const char* kStackDoneKey = "StackDone";
inline constexpr int kStackUntouched = -1;  // the pile lies where it was authored
inline constexpr int kStackCarried = 0;     // picked up; the hall and "ROOM_1" are being paid
inline constexpr int kStackFinished = 1;    // "ROOM_1" paid: purchases go through the wallet

// 1 once the hall has been bought. Written by HallRoomComponent; the ingot
// phase deletes it when it starts over.
inline constexpr const char* kFirstOpenKey = "FirstOpen";

// Copy of PlayerData::RoomsOpenedCount, which the guests' stay timer reads.
// RoomBuyingSystem seeds it from the record and writes it per room bought.
inline constexpr const char* kRoomsCountKey = "RoomsCount";

// 1 once the kitchen / the restroom is bought, written by its purchase. With
// "RoomsCount" they seed a progress record that could not be read.
inline constexpr const char* kKitchenKey = "Kitchen";
inline constexpr const char* kRestroomKey = "Restroom";

// 1 once any guest has left a room (and so trashed it); the vacuum cleaner
// tests for it. Written by GuestComponent every time a guest leaves a place.
inline constexpr const char* kRoomTrashedKey = "RoomTrashed";

// "PART_0", "PART_1"…: 1 once that hotel part is open. HotelPartsUnlockingSystem.
inline constexpr const char* kPartKeyPrefix = "PART_";

// A room's own ID ("ROOM_2"…, LivingRoom::ID) is a key too. String, the ID
// itself: present once the room is bought, written by RoomBuyingSystem. The
// tutorial's first room, paid only with the gold ingots, is this one.
inline constexpr const char* kFirstRoomId = "ROOM_1";

// A worker's own ID (authored, IWorker::GetID: "HostWorker", "WaiterWorker",
// "CleanerWorker") is a key too: 1 once hired, written by the worker's Unlock;
// only its presence is tested. ID + "Price" holds what is left to pay: seeded
// with the full price at the worker's first start, lowered by WorkersSystem
// for every money item that arrives.
inline constexpr const char* kWorkerPriceSuffix = "Price";

// When the game last ran: wall-clock seconds (Unix time). The app's host writes
// it once per wall-clock second while a game runs; the run for the time away
// (Bellhop::AwayPlan) reads it at launch and moves it along with the time it
// has paid for, so a run cut short pays only the rest on the next launch.
inline constexpr const char* kLastRunKey = "LastRun";

}  // namespace Quorvel
