/*
 * Runs hotels with all three workers hired for 240 game seconds without input, and fails if a
 * worker stalls or a room stays trashed too long. The loop samples every 15 frames: it compares
 * each worker's state with the last one and asks whether there is work for it, then updates the
 * trash times and the sets of waiting and fed guests. The workers have different types, so Watch
 * hides them behind functions and one loop serves all three. The state names are used only in the
 * text of a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// Indexed by the enumerator's value, so the texts have to follow the order of the enum with one
// entry for each state. The same holds for the two overloads below; overloading on the state's
// type lets Where call Name for any worker.
const char* Name(HostComponent::State s) {
    constexpr const char* kNames[] = {"not hired", "free", "walking to a guest",
                                      "carrying a guest to a room", "waiting for a free room"};
    return kNames[static_cast<int>(s)];
}
const char* Name(WaiterComponent::State s) {
    constexpr const char* kNames[] = {"not hired", "free", "on its way to the kitchen",
                                      "taking a dish to a guest"};
    return kNames[static_cast<int>(s)];
}
const char* Name(CleanerComponent::State s) {
    constexpr const char* kNames[] = {"not hired", "free", "walking to the first point",
                                      "walking to the second point"};
    return kNames[static_cast<int>(s)];
}

// All three workers hired, eight rooms, the kitchen and the restroom, and
// nobody at the stick: the hotel has to run by itself.
class SelfRunningHotelTest : public WorkersHotelTest {
protected:
    // A stall has to last 40 s to be reported, so one that begins in the final 40 s of the run
    // goes unnoticed.
    static constexpr float kGameSeconds = 240.0f;
    // A worker keeping one state this long while there is work for it is stuck.
    static constexpr float kStuckSeconds = 40.0f;
    // The longest a room may stay trashed.
    static constexpr float kTrashedSeconds = 45.0f;

    // One worker under observation. The functions are called anew at each sample, while last and
    // unchanged carry over from one sample to the next.
    struct Watch {
        std::string name;
        std::function<int()> state;
        std::function<bool()> workExists;
        std::function<std::string()> describe;
        // Matches no state, so the first sample counts as a change and starts the clock at zero.
        int last = -1;
        float unchanged = 0.0f;
    };

    bool FreeRoomExists() {
        for (LivingRoom* room : world.GetScene().FindAll<LivingRoom>()) {
            if (!room->GetRoomState())
                return true;
        }
        return false;
    }
    // All three flags have to be clear: a guest who was collected once is no work for the host,
    // even when nobody carries it now.
    bool EligibleGuestExists() {
        for (GuestComponent* g : Guests()) {
            if (!g->IsInactive() && !g->IsCollected() && !g->HasBeenCollected())
                return true;
        }
        return false;
    }
    bool HungryGuestExists() {
        for (GuestComponent* g : Guests()) {
            if (g->StayAtkitchen())
                return true;
        }
        return false;
    }
    // Fits any worker type that has a state with a Name overload. The worker must have a
    // NavMeshAgent, because the agent is used without a null check.
    template <class W>
    std::string Where(const W& worker) {
        const Vector3 at = worker.GetTransform().Position();
        // The template keyword is required because the type of worker depends on W.
        auto* agent = worker.template GetComponent<Velmor::NavMeshAgent>();
        std::ostringstream out;
        out << Name(worker.GetState()) << ", at (" << at.x << ", " << at.z
            << "), remaining distance " << agent->RemainingDistance() << ", destination ("
            << agent->Destination().x << ", " << agent->Destination().z << ")";
        return out.str();
    }
};

struct HotelRow {
    const char* name;
    // Counts the rooms beyond the first, so 3 stands for a hotel of four rooms and 7 for one of
    // eight.
    int rooms;
};
class SelfRunningRowsTest : public SelfRunningHotelTest,
                            public ::testing::WithParamInterface<HotelRow> {};

TEST_P(SelfRunningRowsTest, RunsForMinutesWithNobodyAtTheStick) {
    Prepare(GetParam().rooms, /*kitchen=*/true, /*restroom=*/true);
    // Stored between Prepare and Open, so the value is in place when the hotel opens. The rows
    // with 7 and 12 rooms take this branch.
    if (GetParam().rooms >= 7)
        store.SetInt(std::string(Quorvel::kPartKeyPrefix) + "1", 1);
    HireAll();
    Open();
    const int moneyAtStart = Money();

    // Work is defined per worker so that rightful waiting is not taken for a stall. A host holding
    // a guest while no room is free has no work, but the same host with a free room does.
    std::vector<Watch> watches = {
        {"the host", [this] { return static_cast<int>(Host().GetState()); },
         [this] {
             return FreeRoomExists() &&
                    (Host().CollectedGuestsCount() > 0 || EligibleGuestExists());
         },
         [this] { return Where(Host()); }},
        {"the waiter", [this] { return static_cast<int>(Waiter().GetState()); },
         [this] { return HungryGuestExists(); }, [this] { return Where(Waiter()); }},
        {"the cleaner", [this] { return static_cast<int>(Cleaner().GetState()); },
         [this] { return !world.GetScene().FindAll<TrashParentComponent>().empty(); },
         [this] { return Where(Cleaner()); }},
    };
    // Seconds each room has been trashed so far, by room ID. A cleaned room drops out and starts
    // from zero the next time.
    std::map<std::string, float> trashedFor;
    float longestTrashed = 0.0f;
    std::string longestRoom;
    int cleaned = 0;
    std::set<const GuestComponent*> fed;
    std::set<const GuestComponent*> waited;
    // Times advance in whole ticks, so a state that changes and returns between two samples counts
    // as unchanged.
    const int tick = 15;
    const float tickSeconds = tick * kFrame;

    for (int frame = 0; frame < static_cast<int>(kGameSeconds / kFrame); frame += tick) {
        Frames(tick);
        for (Watch& w : watches) {
            const int state = w.state();
            // The clock runs only while the state stays the same and there is work. If either
            // fails it starts over, so the limit applies to one unbroken stretch.
            if (state != w.last || !w.workExists()) {
                w.unchanged = 0.0f;
                w.last = state;
                continue;
            }
            w.unchanged += tickSeconds;
            ASSERT_LT(w.unchanged, kStuckSeconds)
                << w.name << " is stuck: in one state for " << kStuckSeconds
                << " s while there is work for it: " << w.describe();
        }
        std::map<std::string, float> now;
        for (TrashParentComponent* set : world.GetScene().FindAll<TrashParentComponent>()) {
            const std::string id = set->GetGameObject().GetComponentInParent<LivingRoom>()->ID();
            // A newly trashed room has no earlier entry, so the lookup yields zero and the room
            // starts at one tick. Two sets in one room give the same sum, so the time is not
            // counted twice.
            now[id] = trashedFor[id] + tickSeconds;
            if (now[id] > longestTrashed) {
                longestTrashed = now[id];
                longestRoom = id;
            }
        }
        // A room in the previous sample but not in this one was cleaned in between. The same room
        // counts again each time this happens.
        for (const auto& [id, seconds] : trashedFor)
            cleaned += now.count(id) ? 0 : 1;
        trashedFor = now;
        // The sets keep guest pointers only to tell guests apart and never follow them later, so a
        // guest may leave the scene before the run ends.
        for (GuestComponent* g : Guests()) {
            if (g->WasFeed())
                fed.insert(g);
            if (g->StayAtkitchen())
                waited.insert(g);
        }
    }
    EXPECT_LT(longestTrashed, kTrashedSeconds) << longestRoom << " stayed trashed too long";
    EXPECT_GT(cleaned, 5) << "the cleaner cleans the rooms the guests leave";
    // Without a guest who waited for food the waiter had nothing to prove, so feeding is required
    // only if one did.
    if (!waited.empty()) {
        EXPECT_GT(fed.size(), 0u) << "the waiter feeds hungry guests";
    }
    std::cout << "money " << moneyAtStart << " -> " << Money() << ", rooms cleaned " << cleaned
              << ", guests fed " << fed.size() << " of " << waited.size() << ", longest trashed "
              << longestTrashed << " s (" << longestRoom << ")\n";
}

INSTANTIATE_TEST_SUITE_P(Hotels, SelfRunningRowsTest,
                         ::testing::Values(HotelRow{"FourRooms", 3}, HotelRow{"EightRooms", 7},
                                           HotelRow{"AllRooms", 12}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
