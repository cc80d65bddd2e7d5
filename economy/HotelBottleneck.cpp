/*
 * Names the one thing that holds the hotel back and words advice about it. Of joins two sources:
 * recorded samples, from which Find picks the kind, and facts read from the scene as it is now,
 * which only shape the sentence. Find tests the causes in a fixed order and stops at the first
 * that applies, so a shortage of rooms outranks unfed guests, and those outrank idle rooms.
 * Nothing is kept between calls.
 */
#include "economy/HotelBottleneck.h"

#include <algorithm>
#include <climits>

#include "economy/LivingRoom.h"
#include "economy/RoomLamp.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "workers/CleanerComponent.h"
#include "workers/HostComponent.h"
#include "workers/WaiterComponent.h"

namespace Bellhop {
namespace {

// A worker missing from the scene counts as not hired. Only the one that Find returns is asked.
template <class W>
bool Hired(const Velmor::Scene& scene) {
    const W* worker = scene.Find<W>(true);
    return worker && worker->IsHired();
}

// One ID gives "A", two give "A and B", three give "A, B and C"; an empty list gives an empty
// string.
std::string RoomList(const std::vector<std::string>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += i + 1 == ids.size() ? " and " : ", ";
        out += ids[i];
    }
    return out;
}

std::string Sentence(HotelBottleneck::Kind kind, const HotelBottleneck::Facts& facts) {
    using Kind = HotelBottleneck::Kind;
    switch (kind) {
        case Kind::RoomsTrashed:
            if (!facts.cleanerHired)
                return "Rooms stay trashed while guests wait: hire the cleaner.";
            // The list can be empty although trash was the verdict: the samples cover the past,
            // while the list holds the rooms trashed at this moment.
            if (facts.trashedRooms.empty())
                return "Rooms stay trashed while guests wait: vacuum them as they empty.";
            return "Rooms stay trashed while guests wait: vacuum " + RoomList(facts.trashedRooms) +
                   ".";
        case Kind::WaitingForRooms:
            if (facts.nextRoomId.empty())
                return "Guests wait for free rooms, and every room on sale is bought.";
            return "Guests wait for free rooms: buy a room (next: " + facts.nextRoomId + ", " +
                   std::to_string(facts.nextRoomPrice) + ").";
        case Kind::GuestsUnfed:
            if (!facts.waiterHired)
                return "Guests leave the kitchen unfed: hire the waiter.";
            return "Guests leave the kitchen unfed: carry dishes to the kitchen line too.";
        case Kind::RoomsIdle:
            if (!facts.hostHired)
                return "Rooms stand free while guests queue: collect guests faster or hire the "
                       "host.";
            return "Rooms stand free while guests queue: collect guests faster.";
        case Kind::None:
            break;
    }
    return "Nothing holds the hotel back now.";
}

}  // namespace

HotelBottleneck HotelBottleneck::Find(const std::vector<HotelSample>& window, const Facts& facts) {
    HotelBottleneck verdict;
    // Too few samples leave the kind at its default and give a waiting message. The early return
    // also keeps a short window away from front() and back(), which must not be called on an empty
    // vector.
    if (window.size() < kMinimumSamples) {
        verdict.sentence = "The report names what holds the hotel back after a minute of play.";
        return verdict;
    }
    std::size_t blocked = 0;
    std::size_t blockedByTrash = 0;
    std::size_t idle = 0;
    for (const HotelSample& s : window) {
        // A sample with nobody in the queue counts for neither side, however many rooms are free
        // or trashed.
        if (s.queueLength > 0 && s.roomsFree == 0) {
            ++blocked;
            if (s.roomsTrashed > 0)
                ++blockedByTrash;
        } else if (s.queueLength > 0 && s.roomsFree > 0) {
            ++idle;
        }
    }
    const double samples = static_cast<double>(window.size());
    // The difference between the last and the first sample, which takes guestsUnfed as a running
    // total and the window as ordered from oldest to newest. A single unfed guest within the
    // window is enough for that verdict.
    const int unfed = window.back().guestsUnfed - window.front().guestsUnfed;
    if (static_cast<double>(blocked) >= kShare * samples) {
        // Trash is blamed only for more than half of the blocked samples: with 10 blocked, 6 with
        // trashed rooms give RoomsTrashed, while 5 give WaitingForRooms.
        verdict.kind = 2 * blockedByTrash > blocked ? Kind::RoomsTrashed : Kind::WaitingForRooms;
    } else if (unfed > 0) {
        verdict.kind = Kind::GuestsUnfed;
    } else if (static_cast<double>(idle) >= kShare * samples) {
        verdict.kind = Kind::RoomsIdle;
    }
    verdict.sentence = Sentence(verdict.kind, facts);
    return verdict;
}

HotelBottleneck HotelBottleneck::Of(const HotelRecorder& recorder, const Velmor::Scene& scene) {
    return Find(recorder.Window(kWindowSeconds), ReadFacts(scene));
}

HotelBottleneck::Facts HotelBottleneck::ReadFacts(const Velmor::Scene& scene) {
    Facts facts;
    facts.hostHired = Hired<HostComponent>(scene);
    facts.waiterHired = Hired<WaiterComponent>(scene);
    facts.cleanerHired = Hired<CleanerComponent>(scene);
    const Velmor::KeyValueStore& store = scene.GetWorld().Store();
    int cheapest = INT_MAX;
    for (const LivingRoom* room : scene.FindAll<LivingRoom>()) {
        const RoomLamp::Look look = RoomLamp::LookOf(*room);
        if (look == RoomLamp::Look::Trashed)
            facts.trashedRooms.push_back(room->ID());
        // Rooms of hotel parts still closed are inactive, so not found here.
        const bool onSale = !room->ID().empty() && room->ID() != Quorvel::kFirstRoomId &&
                            !room->OpenedOnStart() && !store.HasKey(room->ID());
        // The strict comparison keeps the first room found among equals: prices 300, 200, 200 pick
        // the second room. If none is on sale nextRoomId stays empty, which Sentence reads as
        // everything bought.
        if (onSale && room->Price() < cheapest) {
            cheapest = room->Price();
            facts.nextRoomId = room->ID();
            facts.nextRoomPrice = room->Price();
        }
    }
    return facts;
}

const char* HotelBottleneck::Name(Kind kind) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a new Kind left out here; until it is added it reads as "none".
    switch (kind) {
        case Kind::RoomsTrashed:
            return "rooms_trashed";
        case Kind::WaitingForRooms:
            return "waiting_for_rooms";
        case Kind::GuestsUnfed:
            return "guests_unfed";
        case Kind::RoomsIdle:
            return "rooms_idle";
        case Kind::None:
            break;
    }
    return "none";
}

}  // namespace Bellhop
