/*
 * Walks the avatar through a small hotel and checks what a visit to a room does to the wallet, the
 * progress record, the key-value store and the hotel parts. A test first seeds the store as an
 * earlier session would have left it, then builds and launches the hotel, then visits rooms and
 * reads the results. The store outlives a relaunch, so one test lays the hotel out twice over it
 * and compares. A parameterised suite reuses the same hotel to open the parts by key press,
 * without buying.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HeadlessKeyboard.h"
#include "framework/ProgressStore.h"
#include "tests/economy/EconomyFixture.h"

namespace Bellhop::Testing {
namespace {

using PartSignal = std::pair<std::int32_t, bool>;

// Rooms bought with the wallet after the ingot phase, the hotel parts they
// open, and what a relaunch restores.
class RoomBuyingTest : public EconomyTest {
protected:
    static constexpr int kPrice = 100;
    // Covers ROOM_2 to ROOM_10, nine rooms at 100 or 900 in all, so a purchase fails for lack of
    // money only where a test seeds less.
    static constexpr int kStartMoney = 10000;

    // After the tutorial: "ROOM_1" owned, money in the wallet (guests would
    // have paid it). Main floor: ROOM_2..ROOM_4 and an open-from-start
    // "LOBBY_ROOM"; part 0: ROOM_5..ROOM_8; part 1: ROOM_9, ROOM_10.
    void BuildGrownHotel() {
        BuildHotel();
        LayOutRooms();
    }
    // The rooms and parts of the grown hotel, then Launch(); after
    // RelaunchHotel() this builds the same hotel over the kept store.
    void LayOutRooms() {
        Room("ROOM_1", 10, {0, 0, 10});
        Room("LOBBY_ROOM", 0, {0, 0, 20}, nullptr, true);
        Room("ROOM_2", kPrice, {10, 0, 10});
        Room("ROOM_3", kPrice, {20, 0, 10});
        Room("ROOM_4", kPrice, {30, 0, 10});
        // The order of the Part() calls gives the index used in partList, in the signals and in
        // the PART_0 and PART_1 keys. Three main-floor purchases open part 0, and its four rooms
        // bring the count to the seven that open part 1.
        Part({"ROOM_5", "ROOM_6", "ROOM_7", "ROOM_8"}, kPrice, {0, 0, 40});
        Part({"ROOM_9", "ROOM_10"}, kPrice, {0, 0, 60});
        Launch();
    }
    // Call it before BuildGrownHotel(), since the launch reads these keys. RoomsCount stays unset,
    // so the count of opened rooms starts at 0 even though ROOM_1 is owned.
    void AfterTheTutorial(int money = kStartMoney) {
        store.SetInt("StackDone", 1);
        store.SetString("ROOM_1", "ROOM_1");
        store.SetInt("Money", money);
    }
    // Only an attempt: the visit may be refused and nothing is asserted here, so callers check
    // Owned() or Money() afterwards.
    void Buy(const std::string& id) { Visit(*rooms.at(id)); }
    // Ownership is the mere presence of the room's id as a key; the value is not looked at.
    bool Owned(const std::string& id) const { return store.HasKey(id); }
};

TEST_F(RoomBuyingTest, StartOpensOwnedAndOpenFromStartRoomsAndClosesTheRest) {
    AfterTheTutorial();
    // Stored without touching RoomsCount, which shows that a room opens by its own key and not by
    // the count.
    store.SetString("ROOM_3", "ROOM_3");
    BuildGrownHotel();

    // GetRoomState() is false for an open room and true for a locked one, so the expectations in
    // the two loops are reversed.
    for (const char* open : {"ROOM_1", "ROOM_3", "LOBBY_ROOM"}) {
        EXPECT_FALSE(rooms[open]->GetRoomState()) << open;
        EXPECT_TRUE(rooms[open]->RoomProps()->ActiveSelf()) << open;
        EXPECT_FALSE(rooms[open]->Lock()->ActiveSelf()) << open;
        EXPECT_EQ(rooms[open]->Walls().front()->Material(), kRoomMaterial) << open;
    }
    for (const char* closed : {"ROOM_2", "ROOM_4"}) {
        EXPECT_TRUE(rooms[closed]->GetRoomState()) << closed;
        EXPECT_TRUE(rooms[closed]->Lock()->ActiveSelf()) << closed;
    }
    EXPECT_EQ(CountCopies(*poof), 3) << "each opened room shows the poof";
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt("RoomsCount", -1), 0) << "a missing count is seeded from the record";
}

TEST_F(RoomBuyingTest, PurchaseNeedsThePriceAndIsMadeOnEnteringOnly) {
    // One short of the price: 100 - 99 gives the "Need 1" expected below.
    AfterTheTutorial(kPrice - 1);
    BuildGrownHotel();

    Enter(*rooms["ROOM_2"]);
    EXPECT_FALSE(Owned("ROOM_2"));
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Need 1"})) << "the refusal says what is missing";
    ASSERT_FALSE(hints.Hints().empty());
    EXPECT_NEAR(hints.Hints()[0].at.x, rooms["ROOM_2"]->Lock()->GetTransform().Position().x, 1e-3f)
        << "over the room's lock";
    // The wallet now holds exactly 100, yet the avatar never left the room. Leave() has to come
    // before Buy(), or the next visit would not count as entering.
    wallet->AddMoney(1);
    Steps(5);
    EXPECT_FALSE(Owned("ROOM_2")) << "staying inside buys nothing";
    Leave();
    Buy("ROOM_2");

    EXPECT_TRUE(Owned("ROOM_2"));
    // A balance equal to the price is enough, and it is spent to the last coin.
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(rooms["ROOM_2"]->GetRoomState()) << "free for guests";
    EXPECT_EQ(Progress()->RoomsOpenedCount, 1);
    EXPECT_EQ(store.GetInt("RoomsCount"), 1);
    EXPECT_EQ(Quorvel::LoadProgress(store, {}).RoomsOpenedCount, 1)
        << "the purchase saves the record";
    // The event carries the running purchase count and not the room's id: buying ROOM_2 first
    // gives unlock_room_1.
    EXPECT_EQ(Events(), (std::vector<std::string>{"first_game_launch", "unlock_room_1"}))
        << "the loading system's launch event, then this one purchase";
    EXPECT_EQ(Pulses(), 1u);
}

TEST_F(RoomBuyingTest, FirstRoomOwnedAndOpenFromStartRoomsAreNotForSale) {
    // Unlike AfterTheTutorial(), this leaves out the ROOM_1 key, so the room is unowned while the
    // wallet could easily pay its price of 10.
    store.SetInt("StackDone", 1);
    store.SetInt("Money", kStartMoney);
    BuildGrownHotel();
    for (const char* id : {"ROOM_1", "LOBBY_ROOM"})
        Buy(id);
    Buy("ROOM_2");
    // The second visit finds the room owned and must not charge again.
    Buy("ROOM_2");

    EXPECT_FALSE(Owned("ROOM_1")) << "\"ROOM_1\" is paid only with the ingots";
    EXPECT_EQ(Money(), kStartMoney - kPrice) << "only ROOM_2, and only once";
    EXPECT_EQ(Progress()->RoomsOpenedCount, 1);
}

TEST_F(RoomBuyingTest, ThirdAndSeventhPurchasesOpenTheHotelParts) {
    AfterTheTutorial();
    BuildGrownHotel();
    // Bound by reference, so the value read further down includes the redraws made after this
    // line.
    int& hudRedraws = CountUpdateUI();

    Buy("ROOM_2");
    Buy("ROOM_3");
    EXPECT_TRUE(partSignals.empty());
    Buy("ROOM_4");
    EXPECT_EQ(partSignals, (std::vector<PartSignal>{{0, false}}))
        << "part 0 exactly once, at the third room";
    std::vector<std::string> events = Events();
    // Guards the size() - 2 index below, which would wrap around on a shorter list.
    ASSERT_GE(events.size(), 2u);
    // The room's event comes before the part's. Zone numbers run two ahead of the part index: part
    // 0 reports unlock_zone_2 and part 1 unlock_zone_3.
    EXPECT_EQ(events[events.size() - 2], "unlock_room_3");
    EXPECT_EQ(events.back(), "unlock_zone_2");

    PartToUnlock& first = *partList[0];
    EXPECT_TRUE(first.ObjectToActivate()->ActiveSelf());
    EXPECT_FALSE(first.ObjectsToHide().front()->ActiveSelf());
    EXPECT_EQ(CountCopies(*confetti), 2) << "one per effect point";
    // The carry limit follows the opened part: 3 with part 0, then 5 with part 1.
    EXPECT_EQ(store.GetInt("StackMaximum"), 3);
    EXPECT_EQ(store.GetInt("PART_0"), 1);
    EXPECT_FALSE(store.HasKey("PART_1"));
    for (const auto& room : first.LivingRooms())
        EXPECT_TRUE(room->GetRoomState()) << room->ID() << " is for sale";
    EXPECT_GE(hudRedraws, 4) << "three withdrawals and the part";

    for (const char* id : {"ROOM_5", "ROOM_6", "ROOM_7"})
        Buy(id);
    EXPECT_EQ(partSignals.size(), 1u) << "the fourth to sixth rooms open nothing";
    Buy("ROOM_8");
    EXPECT_EQ(partSignals, (std::vector<PartSignal>{{0, false}, {1, false}}));
    EXPECT_EQ(Events().back(), "unlock_zone_3");
    EXPECT_TRUE(partList[1]->ObjectToActivate()->ActiveSelf());
    EXPECT_EQ(store.GetInt("StackMaximum"), 5);
    EXPECT_EQ(store.GetInt("PART_1"), 1);

    EXPECT_EQ(Progress()->RoomsOpenedCount, 7);
    EXPECT_EQ(store.GetInt("RoomsCount"), 7);
    // Seven purchases leave 10000 - 700 = 9300; opening the parts costs nothing extra.
    EXPECT_EQ(Money(), kStartMoney - 7 * kPrice);
    EXPECT_EQ(Pulses(), 7u);

    // Neither count can be negative, so a sum of 0 below means that both effects are gone.
    RunSeconds(OneShotEffect::kLifetimeSeconds);
    EXPECT_EQ(CountCopies(*confetti) + CountCopies(*poof), 0) << "played effects go away";
}

TEST_F(RoomBuyingTest, RelaunchRestoresOwnedRoomsPartsAndTheCarryLimit) {
    AfterTheTutorial();
    BuildGrownHotel();
    // Eight purchases: three on the main floor, four in part 0 and one in part 1. ROOM_10 stays
    // unsold, so the restored hotel has one locked room to check.
    for (const char* id :
         {"ROOM_2", "ROOM_3", "ROOM_4", "ROOM_5", "ROOM_6", "ROOM_7", "ROOM_8", "ROOM_9"})
        Buy(id);
    ASSERT_EQ(store.GetInt("StackMaximum"), 5);
    const int money = Money();

    RelaunchHotel();
    // LayOutRooms() and not BuildGrownHotel(), which would run BuildHotel() a second time.
    LayOutRooms();

    EXPECT_EQ(Progress()->RoomsOpenedCount, 8);
    EXPECT_EQ(store.GetInt("StackMaximum"), 5) << "the carry limit of both parts stays";
    EXPECT_EQ(avatar->StackContainer()->GetStackMaximum(), 5);
    // The first run recorded two signals, so this holds only because the list starts afresh with
    // the relaunch.
    EXPECT_TRUE(partSignals.empty()) << "stored parts open without the signal";
    EXPECT_EQ(CountCopies(*confetti), 0) << "no confetti at start";
    for (PartToUnlock* part : partList) {
        EXPECT_TRUE(part->ObjectToActivate()->ActiveSelf());
        EXPECT_FALSE(part->ObjectsToHide().front()->ActiveSelf());
    }
    for (const auto& [id, room] : rooms) {
        // LOBBY_ROOM never gets a key, so ownership alone would wrongly expect it to be locked.
        const bool owned = Owned(id) || room->OpenedOnStart();
        EXPECT_EQ(room->GetRoomState(), !owned)
            << id << (owned ? " is owned: free for guests" : " is for sale");
    }
    EXPECT_FALSE(Owned("ROOM_10"));
    // Restoring the owned rooms charges nothing: the balance is still 10000 - 800 = 9200.
    EXPECT_EQ(Money(), money);

    Buy("ROOM_10");
    EXPECT_TRUE(Owned("ROOM_10")) << "the restored part sells its rooms";
    EXPECT_TRUE(partSignals.empty()) << "the ninth room opens nothing";
}

// One row: whether developer mode is on, the signals expected in the order they are raised, and
// the carry limit left in the store.
struct ShortcutCase {
    const char* name;
    bool dev;
    std::vector<PartSignal> signals;
    int stackMaximum;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ShortcutCase& row, std::ostream* out) {
    *out << row.name;
}

class DeveloperShortcutTest : public RoomBuyingTest,
                              public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(DeveloperShortcutTest, SpaceAndLeftShiftOpenPartsOnlyWithDev) {
    const ShortcutCase& c = GetParam();
    world.GetPlatform().SetDeveloperMode(c.dev);
    AfterTheTutorial();
    BuildGrownHotel();
    Velmor::HeadlessKeyboard& keys = *world.GetPlatform().KeyboardDriver();

    keys.Tap(Velmor::Key::LeftShift);
    // A step after each tap lets the first key take effect before the second, which fixes the
    // order of the signals: Left Shift opens part 1, then Space opens part 0.
    Steps(1);
    keys.Tap(Velmor::Key::Space);
    Steps(1);

    EXPECT_EQ(partSignals, c.signals);
    EXPECT_EQ(store.GetInt("StackMaximum"), c.stackMaximum);
    // With developer mode on both parts are stored and opened, with it off neither is, so the flag
    // itself serves as the expected value.
    EXPECT_EQ(store.HasKey("PART_0"), c.dev);
    EXPECT_EQ(store.HasKey("PART_1"), c.dev);
    EXPECT_EQ(partList[0]->ObjectToActivate()->ActiveSelf(), c.dev);
    EXPECT_EQ(Progress()->RoomsOpenedCount, 0) << "nothing is bought";
}

// The row names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeveloperShortcutTest,
    ::testing::Values(ShortcutCase{"WithoutDevTheKeysDoNothing", false, {}, 1},
                      // Out of order, the second part's limit falls back to the first's.
                      ShortcutCase{"WithDevShiftThenSpace", true, {{1, false}, {0, false}}, 3}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
