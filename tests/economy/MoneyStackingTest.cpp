/*
 * Plays the tutorial in which gold ingots, not the wallet, pay for things: pick up the pile, pay
 * 40 at the hall, then pay "ROOM_1". The stored "StackDone" tracks the phase: -1 before the pile
 * is collected, 0 while ingots are carried and 1 once "ROOM_1" is paid. Each ingot landed adds one
 * to the wallet and each one paid takes one away, so Money() mirrors the stack. Purchases from the
 * wallet stay closed until the phase ends, and a relaunch in the middle starts it over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/economy/EconomyFixture.h"

namespace Bellhop::Testing {
namespace {

// The tutorial's gold ingots: picking up the pile, paying the hall and then
// "ROOM_1", driven by the avatar's contacts.
class MoneyStackingTest : public EconomyTest {
protected:
    // The tutorial layout: pile, hall (40), "ROOM_1" and a room for the wallet.
    void BuildTutorial(int ingots, int firstRoomPrice = 10) {
        // Everything is placed before Launch(), so the objects start together against the same
        // stored state. Tests that need stored values set them before calling this.
        BuildHotel();
        Pile(ingots);
        Hall();
        Room("ROOM_1", firstRoomPrice, {30, 0, 0});
        Room("ROOM_2", 5, {40, 0, 0});
        Launch();
    }
    // Raw pointers, so two lists compare by identity and order. Do not follow them after a
    // payment, which destroys the ingots it takes.
    std::vector<Velmor::GameObject*> Ingots() const {
        std::vector<Velmor::GameObject*> out;
        for (const auto& ingot : stacking->GoldIngots())
            out.push_back(ingot.Get());
        return out;
    }
    // Every ingot on the avatar sits under its MoneyStack marker in slot k.
    void ExpectInSlots(const std::vector<Velmor::GameObject*>& ingots) {
        for (size_t k = 0; k < ingots.size(); ++k) {
            // An ASSERT in a helper leaves only the helper; the calling test carries on.
            ASSERT_NE(ingots[k], nullptr) << "ingot " << k << " is gone";
            EXPECT_EQ(ingots[k]->GetTransform().Parent(), &avatar->MoneyStack()->GetTransform())
                << "ingot " << k;
            // Local to the marker, so the check holds wherever the avatar stands or faces.
            const Velmor::Vector3 at = ingots[k]->GetTransform().LocalPosition();
            const Velmor::Vector3 slot = Slot(static_cast<int>(k));
            EXPECT_NEAR(at.x, slot.x, 1e-4f) << "ingot " << k;
            EXPECT_NEAR(at.y, slot.y, 1e-4f) << "ingot " << k;
            EXPECT_NEAR(at.z, slot.z, 1e-4f) << "ingot " << k;
        }
    }
};

TEST_F(MoneyStackingTest, PileOfFiftyFillsFiveLayersAndFiveSlotsAndCreditsFifty) {
    BuildTutorial(50);
    // The default of 99 tells a stored -1 from a missing key.
    EXPECT_EQ(store.GetInt("StackDone", 99), -1) << "a first launch stores -1";
    // Taken before collecting, because the pile is destroyed once it is empty.
    std::vector<Velmor::GameObject*> packs;
    for (const auto& pack : pile->MoneyPacks())
        packs.push_back(pack.Get());

    CollectPile();

    EXPECT_EQ(store.GetInt("StackDone"), 0);
    EXPECT_EQ(Money(), 50) << "one unit per ingot landed";
    ASSERT_EQ(Ingots(), packs) << "collection order is the pile's order";
    ExpectInSlots(Ingots());
    // Ingots are grouped by exact height, so all those in a layer must share the very same y. Nine
    // fit in a layer: 50 = 5 x 9 + 5, which gives five full layers and a sixth of five.
    std::map<float, int> perLayer;
    for (Velmor::GameObject* ingot : Ingots())
        ++perLayer[ingot->GetTransform().LocalPosition().y];
    ASSERT_EQ(perLayer.size(), 6u);
    EXPECT_EQ(std::count_if(perLayer.begin(), perLayer.end(),
                            [](const auto& l) { return l.second == 9; }),
              5);
    EXPECT_EQ(perLayer.rbegin()->second, 5) << "the top layer holds the last five";
    EXPECT_EQ(scene().FindObject("MoneyPile"), nullptr) << "the emptied pile is destroyed";
    EXPECT_EQ(pointer, (std::vector<std::string>{"HallBuyPoint"}))
        << "the pointer moves to the hall";
    EXPECT_FALSE(stacking->InProcess());
}

struct HallCase {
    const char* name;
    int ingots;
    bool paid;
    int moneyAfter;
};

void PrintTo(const HallCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds the table to a fixture that already has a base, so the payment tests
// keep the tutorial helpers.
class HallPaymentTest : public MoneyStackingTest, public ::testing::WithParamInterface<HallCase> {};

TEST_P(HallPaymentTest, PaysFortyOrNothing) {
    const HallCase& c = GetParam();
    BuildTutorial(c.ingots);
    CollectPile();
    const std::vector<Velmor::GameObject*> collected = Ingots();
    // Names are copied while the ingots still exist; after the payment their pointers can no
    // longer be asked.
    std::vector<std::string> names;
    for (Velmor::GameObject* ingot : collected)
        names.push_back(ingot->Name());
    // Forgets the move to the hall that collecting the pile caused, so only moves made by the
    // payment are seen below.
    pointer.clear();

    Enter(*hall);
    Leave();  // walking out does not interrupt a payment
    // Also runs in the unpaid case, to give a wrong payment time to show itself.
    RunIngots(40);

    EXPECT_EQ(Money(), c.moneyAfter);
    EXPECT_EQ(store.HasKey("FirstOpen"), c.paid);
    EXPECT_EQ(hall->GetGameObject().ActiveSelf(), !c.paid) << "the buy point goes once paid";
    EXPECT_EQ(hall->CleanerObject()->ActiveSelf(), c.paid);
    EXPECT_EQ(CountCopies(*confetti), c.paid ? 1 : 0);
    EXPECT_EQ(hallWalls->Material(), c.paid ? kHallMaterial : "");
    EXPECT_EQ(Has(Events(), "unlock_zone_1"), c.paid);
    EXPECT_EQ(Pulses(), c.paid ? 1u : 0u);
    EXPECT_EQ(store.GetInt("StackDone"), 0) << "only \"ROOM_1\" ends the ingot phase";
    EXPECT_EQ(avatar->PeopleProgressBar()->GetGameObject().ActiveSelf(), c.paid)
        << "the carry label is hidden until the first payment";
    if (c.paid) {
        // The last 40 collected flew; the first ten stay where they were.
        const std::vector<Velmor::GameObject*> kept(collected.begin(),
                                                    collected.begin() + (c.ingots - 40));
        // Payment takes from the end of the stack, so those left keep their slots and nothing has
        // to be moved up.
        EXPECT_EQ(Ingots(), kept);
        ExpectInSlots(Ingots());
        // With 50 ingots this covers numbers 10 to 49, the 40 that were paid.
        for (size_t k = static_cast<size_t>(c.ingots - 40); k < names.size(); ++k) {
            EXPECT_EQ(scene().FindObject(names[k]), nullptr)
                << names[k] << ": paid ingots are destroyed after landing";
        }
        EXPECT_EQ(pointer, (std::vector<std::string>{"Room_ROOM_1"}))
            << "the pointer moves to the first room";
        EXPECT_EQ(stacking->ProcessStep(), 1);
    } else {
        // A stack that is too small is left whole: 39 ingots are not taken as part payment.
        EXPECT_EQ(Ingots(), collected);
        EXPECT_TRUE(pointer.empty());
        EXPECT_EQ(stacking->ProcessStep(), 0);
    }
}

// One ingot short of the price, and ten over it.
INSTANTIATE_TEST_SUITE_P(Cases, HallPaymentTest,
                         ::testing::Values(HallCase{"ThirtyNineIngotsPayNothing", 39, false, 39},
                                           HallCase{"FiftyIngotsPayFortyAndKeepTen", 50, true, 10}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MoneyStackingTest, FirstRoomIsPaidOnlyAfterTheHallAndEndsThePhase) {
    BuildTutorial(50);
    LivingRoom& firstRoom = *rooms["ROOM_1"];
    CollectPile();

    Visit(firstRoom);
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Pay the hall first"}));
    // Long enough both for a wrong payment to start and for the hint to disappear.
    RunIngots(10);
    EXPECT_EQ(Money(), 50) << "\"ROOM_1\" before the hall takes nothing";
    EXPECT_TRUE(Hints().empty()) << "a hint shows for a moment";
    EXPECT_EQ(stacking->GoldIngots().size(), 50u);
    EXPECT_TRUE(firstRoom.GetRoomState());

    Visit(*hall);
    RunIngots(40);
    ASSERT_EQ(Money(), 10);

    // Another room is neither paid with ingots nor bought from the wallet yet.
    Visit(*rooms["ROOM_2"]);
    RunIngots(5);
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(stacking->GoldIngots().size(), 10u);
    EXPECT_FALSE(store.HasKey("ROOM_2"));
    for (const std::string& hint : Hints())
        EXPECT_EQ(hint.find("Need"), std::string::npos) << "the wallet does not buy yet: " << hint;

    Visit(firstRoom);
    RunIngots(10);
    // 50 - 40 for the hall - 10 for the room = 0.
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(stacking->GoldIngots().empty());
    EXPECT_EQ(store.GetInt("StackDone"), 1);
    EXPECT_EQ(store.GetString("ROOM_1"), "ROOM_1") << "GetFirstRoomSignal opened the room";
    EXPECT_FALSE(firstRoom.GetRoomState()) << "free for the first guest";
    EXPECT_TRUE(firstRoom.RoomProps()->ActiveSelf());
    EXPECT_FALSE(firstRoom.Lock()->ActiveSelf());
    EXPECT_EQ(firstGuests, 1);
    // Rooms opened are counted from wallet purchases only, which is why ROOM_2 is reported below
    // as the first.
    EXPECT_EQ(Progress()->RoomsOpenedCount, 0) << "the ingot-paid room is not counted";
    EXPECT_EQ(store.GetInt("RoomsCount"), 0);

    // The pile's place and the buy points are inert from now on; the wallet buys.
    wallet->AddMoney(5);
    // The 5 just added is exactly its price, so the purchase empties the wallet.
    Visit(*rooms["ROOM_2"]);
    EXPECT_EQ(store.GetString("ROOM_2"), "ROOM_2");
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Has(Events(), "unlock_room_1")) << "the first wallet purchase counts as room 1";
}

TEST_F(MoneyStackingTest, WalletPurchasesAreRefusedWhileTheIngotsPay) {
    // Far more than any price here, so a refusal can only come from the phase.
    store.SetInt("Money", 1000);
    BuildTutorial(50);

    EXPECT_FALSE(wallet->CanPurchase(5)) << "\"StackDone\" -1: the pile is still untouched";
    Visit(*rooms["ROOM_2"]);
    EXPECT_FALSE(store.HasKey("ROOM_2"));

    CollectPile();
    EXPECT_FALSE(wallet->CanPurchase(5)) << "\"StackDone\" 0: the ingots are being paid";
    Visit(*rooms["ROOM_2"]);
    EXPECT_FALSE(store.HasKey("ROOM_2"));
    // 1000 + 50 from the pile: neither visit took anything.
    EXPECT_EQ(Money(), 1050);
    EXPECT_EQ(Progress()->RoomsOpenedCount, 0);
}

TEST_F(MoneyStackingTest, PaymentStartingWhileIngotsStillFlyCreditsThemFirst) {
    BuildTutorial(45, 5);
    Visit(*pile);
    // The pick-up ends when the last ingot leaves the pile, half a second
    // before it lands: pay the hall in that window.
    for (int guard = 0; stacking->InProcess() && guard < 200; ++guard)
        Steps(1);
    ASSERT_FALSE(stacking->InProcess());
    // Confirms that the window was really hit; with all 45 landed the test would prove nothing
    // about order.
    ASSERT_LT(Money(), 45) << "some ingots must still be in the air";
    Enter(*hall);
    Leave();
    RunIngots(40);

    // Paying before the last credits arrived would find less than 45 in the wallet, and a
    // withdrawal larger than the balance is ignored, so the total would come out wrong.
    EXPECT_EQ(Money(), 5) << "45 credited, 40 paid: no ingot's credit is lost";
    EXPECT_FALSE(hall->GetGameObject().ActiveSelf());
    ExpectInSlots(Ingots());
    EXPECT_EQ(Ingots().size(), 5u);
}

TEST_F(MoneyStackingTest, RelaunchMidPhaseRestartsItAsOnAFirstLaunch) {
    BuildTutorial(50);
    CollectPile();
    Visit(*hall);
    RunIngots(40);
    ASSERT_EQ(Money(), 10);
    ASSERT_TRUE(store.HasKey("FirstOpen"));

    // The store outlives the relaunch but the scene does not, so the pile, hall and room are built
    // again before Launch().
    RelaunchHotel();
    Pile(50);
    Hall();
    Room("ROOM_1", 10, {30, 0, 0});
    Launch();

    EXPECT_EQ(store.GetInt("StackDone"), -1);
    EXPECT_EQ(Money(), 0) << "the ingots' credit goes with them";
    EXPECT_FALSE(store.HasKey("FirstOpen")) << "the hall's buy point is back, unpaid";
    EXPECT_TRUE(hall->GetGameObject().ActiveSelf());
    CollectPile();
    EXPECT_EQ(Money(), 50) << "the pile credits once, not on top of the last launch";
    Visit(*hall);
    RunIngots(40);
    // The whole tutorial must be playable a second time: 50 - 40 - 10 = 0 again.
    Visit(*rooms["ROOM_1"]);
    RunIngots(10);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(store.GetInt("StackDone"), 1);
}

TEST_F(MoneyStackingTest, LaunchAfterThePhaseShowsTheFinishedHall) {
    BuildTutorial(50);
    CollectPile();
    Visit(*hall);
    RunIngots(40);
    Visit(*rooms["ROOM_1"]);
    RunIngots(10);
    ASSERT_EQ(store.GetInt("StackDone"), 1);

    RelaunchHotel();
    // Kept by reference to check that the pile is only hidden, not destroyed as it is after being
    // collected.
    MoneyStackComponent& newPile = Pile(50);
    Hall();
    Room("ROOM_1", 10, {30, 0, 0});
    Launch();

    EXPECT_FALSE(newPile.GetGameObject().ActiveSelf()) << "the pile is hidden";
    EXPECT_FALSE(hall->GetGameObject().ActiveSelf()) << "the hall's buy point is removed";
    EXPECT_TRUE(hall->CleanerObject()->ActiveSelf());
    EXPECT_EQ(hallWalls->Material(), kHallMaterial);
    EXPECT_TRUE(avatar->PeopleProgressBar()->GetGameObject().ActiveSelf())
        << "\"FirstOpen\" shows the bar";
    EXPECT_FALSE(rooms["ROOM_1"]->GetRoomState()) << "stored as owned, so open";
    EXPECT_EQ(Money(), 0);
}

}  // namespace
}  // namespace Bellhop::Testing
