#pragma once

#include <array>

// Every effect the game asks for by name, so the sounds the code plays and
// content/sounds.json cannot drift apart (a test checks each is authored).
// Each entry says who plays it. Placed sounds are heard from the camera
// (Velmor::Sounds::PlayAt).
namespace Quorvel::SoundNames {

// A gold ingot picked up from the pile or paid into a buy point
// (MoneyStackingSystem), one semitone higher for each further ingot of the run
// of ingots (RisingStep).
inline constexpr const char* kClink = "clink";
// A purchase: the hall, a room, the kitchen, the restroom (the systems that buy them).
inline constexpr const char* kPurchase = "purchase";
// A guest picked up (CollectingSystem) and set down in a room or at the
// storeroom (GuestsSettleSystem, TrashCleanerStateSystem).
inline constexpr const char* kGuestPickup = "guest_pickup";
inline constexpr const char* kGuestDrop = "guest_drop";
// Money a guest pays into the wallet (GuestComponent::Pay).
inline constexpr const char* kCash = "cash";
// A trash piece gone into a nozzle (VacuumCleanerComponent); the motor's hum
// is a SoundLoop on the cleaner named "vacuum" in the avatar's template.
inline constexpr const char* kSlurp = "slurp";
// A dish handed to a guest (FeedingSystem).
inline constexpr const char* kDish = "dish";

inline constexpr std::array kAll = {kClink, kPurchase, kGuestPickup, kGuestDrop,
                                    kCash,  kSlurp,    kDish};

// The pitch of the k-th ingot of a run (0 first): rising a semitone each,
// starting again after an octave.
constexpr int RisingStep(int k) {
    return k % 12;
}

}  // namespace Quorvel::SoundNames
