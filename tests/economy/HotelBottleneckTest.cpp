/*
 * Pins down which single cause the hotel's report blames for lost income, and the exact sentence
 * it prints. The table rows pass Find() a made-up minute of samples plus hand-made facts, so each
 * rule is tested without a scene. The fixture tests below instead play the shipped hotel for a
 * minute or two and ask Of(), which reads the current recorder and the live scene. Both halves
 * compare the kind and the full text, so a change of wording must be made in both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/HotelBottleneck.h"
#include "economy/HotelRecorder.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

using Kind = HotelBottleneck::Kind;

// A minute of samples, each one second apart, made by `make(second)`.
std::vector<HotelSample> Minute(const std::function<HotelSample(int)>& make) {
    std::vector<HotelSample> window;
    for (int s = 0; s < 60; ++s) {
        HotelSample sample = make(s);
        // Set after make() returns, so the window runs 0 to 59 whatever time the row's function
        // left in the sample.
        sample.gameSeconds = s;
        window.push_back(sample);
    }
    return window;
}
// Fields not passed here, such as guestsUnfed, keep their defaults; rows that need them set them
// on the returned sample.
HotelSample Rooms(int queue, int free, int occupied, int trashed) {
    HotelSample s;
    s.queueLength = queue;
    s.roomsFree = free;
    s.roomsOccupied = occupied;
    s.roomsTrashed = trashed;
    return s;
}

// The sample is a function of the second rather than a fixed value, so a row can change the
// hotel's state within its minute.
struct RuleRow {
    const char* name;
    std::function<HotelSample(int)> sample;
    HotelBottleneck::Facts facts;
    Kind kind;
    const char* sentence;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const RuleRow& row, std::ostream* out) {
    *out << row.name;
}

class BottleneckRulesTest : public ::testing::TestWithParam<RuleRow> {};

TEST_P(BottleneckRulesTest, NamesTheBottleneckAndWhatLiftsIt) {
    const RuleRow& row = GetParam();
    const HotelBottleneck verdict = HotelBottleneck::Find(Minute(row.sample), row.facts);
    EXPECT_EQ(verdict.kind, row.kind) << HotelBottleneck::Name(verdict.kind);
    EXPECT_EQ(verdict.sentence, row.sentence);
}

// Leaves the three hired flags at their defaults and puts one room on sale, so the advice can name
// a worker to hire or a room with its price.
HotelBottleneck::Facts NobodyHired() {
    HotelBottleneck::Facts facts;
    facts.nextRoomId = "ROOM_4";
    facts.nextRoomPrice = 140;
    return facts;
}
// Three trashed rooms make the advice join ids with both a comma and "and". The next room is left
// unset, which is what the "every room on sale is bought" row depends on.
HotelBottleneck::Facts AllHired() {
    HotelBottleneck::Facts facts;
    facts.hostHired = facts.waiterHired = facts.cleanerHired = true;
    facts.trashedRooms = {"ROOM_2", "ROOM_3", "ROOM_5"};
    return facts;
}
const HotelBottleneck::Facts kNobodyHired = NobodyHired();
const HotelBottleneck::Facts kAllHired = AllHired();

// Several rows come in pairs with the same samples but different facts: the kind must stay the
// same while the advice changes. MostlyOccupiedSomeTrash has a trashed room in 20 of its 60
// samples and full occupancy in the other 40, so the larger group decides. The closing lambda
// turns each name into part of a test name, so names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rules, BottleneckRulesTest,
    ::testing::Values(
        RuleRow{"TrashedRoomsWithoutCleaner", [](int) { return Rooms(3, 0, 1, 2); }, kNobodyHired,
                Kind::RoomsTrashed, "Rooms stay trashed while guests wait: hire the cleaner."},
        RuleRow{"TrashedRoomsWithCleaner", [](int) { return Rooms(3, 0, 1, 2); }, kAllHired,
                Kind::RoomsTrashed,
                "Rooms stay trashed while guests wait: vacuum ROOM_2, ROOM_3 and ROOM_5."},
        RuleRow{"EveryRoomOccupied", [](int) { return Rooms(4, 0, 3, 0); }, kNobodyHired,
                Kind::WaitingForRooms,
                "Guests wait for free rooms: buy a room (next: ROOM_4, 140)."},
        RuleRow{"EveryRoomOccupiedNoneOnSale", [](int) { return Rooms(4, 0, 3, 0); }, kAllHired,
                Kind::WaitingForRooms,
                "Guests wait for free rooms, and every room on sale is bought."},
        // Occupied in most samples that lack a free room, so more rooms, not cleaning.
        RuleRow{"MostlyOccupiedSomeTrash",
                [](int s) { return s % 3 == 0 ? Rooms(2, 0, 1, 1) : Rooms(2, 0, 2, 0); },
                kNobodyHired, Kind::WaitingForRooms,
                "Guests wait for free rooms: buy a room (next: ROOM_4, 140)."},
        RuleRow{"LeftUnfedWithoutWaiter",
                [](int s) {
                    HotelSample h = Rooms(1, 1, 1, 0);
                    // A running total: 0 up to second 29, then 1, so one guest left unfed inside
                    // the window. A guest also queues beside a free room here, yet the unfed guest
                    // must win the verdict.
                    h.guestsUnfed = s / 30;
                    return h;
                },
                kNobodyHired, Kind::GuestsUnfed,
                "Guests leave the kitchen unfed: hire the waiter."},
        RuleRow{"LeftUnfedWithWaiter",
                [](int s) {
                    HotelSample h = Rooms(0, 1, 1, 0);
                    // Climbs 4, 5, 6 over the minute; the total already stood at 4 when the window
                    // began.
                    h.guestsUnfed = 4 + s / 20;
                    return h;
                },
                kAllHired, Kind::GuestsUnfed,
                "Guests leave the kitchen unfed: carry dishes to the kitchen line too."},
        RuleRow{"FreeRoomsBesideTheQueue", [](int) { return Rooms(4, 3, 0, 0); }, kNobodyHired,
                Kind::RoomsIdle,
                "Rooms stand free while guests queue: collect guests faster or hire the host."},
        RuleRow{"FreeRoomsWithHost", [](int) { return Rooms(4, 3, 0, 0); }, kAllHired,
                Kind::RoomsIdle, "Rooms stand free while guests queue: collect guests faster."},
        // Unfed guests long ago (before the window) count no more.
        RuleRow{"Flowing",
                [](int s) {
                    // One sample in three has a guest queueing beside a free room, and the rest
                    // have every room occupied but no queue. Neither pattern may be reported as a
                    // bottleneck.
                    HotelSample h = s % 3 == 0 ? Rooms(1, 1, 2, 0) : Rooms(0, 0, 3, 0);
                    // The total is 7 from the first sample to the last, so its growth inside the
                    // window is zero.
                    h.guestsUnfed = 7;
                    return h;
                },
                kAllHired, Kind::None, "Nothing holds the hotel back now."}),
    [](const auto& row) { return std::string(row.param.name); });

// A plain TEST can share the suite name because the table's tests run under the "Rules/" prefix.
TEST(BottleneckRulesTest, SaysNothingBeforeAMinuteOfPlay) {
    // One sample short of the minimum, though each one shows guests waiting and all rooms trashed:
    // too little data must outrank a clear cause.
    std::vector<HotelSample> window(HotelBottleneck::kMinimumSamples - 1, Rooms(3, 0, 0, 3));
    const HotelBottleneck verdict = HotelBottleneck::Find(window, kNobodyHired);
    EXPECT_EQ(verdict.kind, Kind::None);
    EXPECT_EQ(verdict.sentence,
              "The report names what holds the hotel back after a minute of play.");
}

// Each rule on the shipped hotel, set up so that one bottleneck holds it
// back, with nobody at the stick.
class BottleneckHotelTest : public WorkersHotelTest {
protected:
    // Plays the given game time in fixed frames, rounded down to whole frames, then judges what
    // the recorder gathered. Call it after Open(), and for longer than a minute, or the verdict is
    // only that it is too early to tell.
    HotelBottleneck After(float seconds) {
        Frames(static_cast<int>(seconds / kFrame));
        return HotelBottleneck::Of(HotelRecorder::Current(), world.GetScene());
    }
};

TEST_F(BottleneckHotelTest, WithoutCleanerRoomsStayTrashed) {
    Prepare(1);
    // The host brings guests to the rooms, so the missing cleaner is the one thing left to blame.
    Hire(kHostId);
    Open();
    const HotelBottleneck verdict = After(120.0f);
    EXPECT_EQ(verdict.kind, Kind::RoomsTrashed) << verdict.sentence;
    EXPECT_EQ(verdict.sentence, "Rooms stay trashed while guests wait: hire the cleaner.");
}

TEST_F(BottleneckHotelTest, LongStaysFillEveryRoom) {
    Prepare(1);
    Hire(kHostId);
    // With the cleaner at work, trashed rooms cannot take the blame from the full ones.
    Hire(kCleanerId);
    Open();
    // Stays last "RoomsCount" + 3 s: long ones keep both rooms occupied.
    store.SetInt(Quorvel::kRoomsCountKey, 600);
    // At 603 s a stay outlasts the 120 s played, so a room taken with this setting is not given
    // back during the test.
    const HotelBottleneck verdict = After(120.0f);
    EXPECT_EQ(verdict.kind, Kind::WaitingForRooms) << verdict.sentence;
    EXPECT_EQ(verdict.sentence, "Guests wait for free rooms: buy a room (next: ROOM_3, 100).");
}

TEST_F(BottleneckHotelTest, WithoutWaiterGuestsLeaveTheKitchenUnfed) {
    Prepare(3, /*kitchen=*/true);
    Hire(kHostId);
    Hire(kCleanerId);
    Open();
    const HotelBottleneck verdict = After(150.0f);
    // Checks the premise first: if no guest had left unfed, a wrong verdict below would point at
    // the rules instead of at the setup.
    EXPECT_GT(HotelRecorder::Current().GuestsUnfed(), 0) << "nobody feeds the kitchen line";
    EXPECT_EQ(verdict.kind, Kind::GuestsUnfed) << verdict.sentence;
    EXPECT_EQ(verdict.sentence, "Guests leave the kitchen unfed: hire the waiter.");
}

TEST_F(BottleneckHotelTest, WithNobodyCollectingRoomsStandFree) {
    Prepare(3);
    Open();
    // Ten seconds more than the minute the report waits for.
    const HotelBottleneck verdict = After(70.0f);
    EXPECT_EQ(verdict.kind, Kind::RoomsIdle) << verdict.sentence;
    EXPECT_EQ(verdict.sentence,
              "Rooms stand free while guests queue: collect guests faster or hire the host.");
}

}  // namespace
}  // namespace Bellhop::Testing
