/*
 * Checks the guest rules that can be tested without a hotel: which need a roll gives, how the
 * kitchen line moves up, and how the restroom's seats are shuffled. Guests, line and seats are
 * components on bare objects, and the inputs are fixed rolls, positions and seeds, so results
 * repeat exactly. The needs test writes purchases to the store before it creates a guest, while
 * the line test sets the line's fields and runs a frame before anyone joins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "framework/StoreKeys.h"
#include "guests/GuestComponent.h"
#include "guests/KitchenQueue.h"
#include "guests/RestPoint.h"
#include "guests/RestroomComponent.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

// Guests and service points on bare objects: the rules that need no hotel.
class GuestRulesTest : public Velmor::Testing::CoreTest {
protected:
    GuestComponent& Guest(const std::string& name = "Guest") {
        return scene().CreateObject(name).AddComponent<GuestComponent>();
    }
};

struct NeedsRow {
    const char* name;
    // Passed straight to RollNeeds, so no random generator is involved. The rows use 0 to 99.
    int roll;
    // Whether the place is bought. When false, its key is never written to the store, which has to
    // count as not bought.
    bool kitchen;
    bool restroom;
    bool wantEat;
    bool needRest;
};

class NeedsRollTest : public GuestRulesTest, public ::testing::WithParamInterface<NeedsRow> {};

TEST_P(NeedsRollTest, RollGivesTheNeedOnlyWhenItsPlaceIsBought) {
    const NeedsRow& row = GetParam();
    if (row.kitchen)
        store.SetInt(Quorvel::kKitchenKey, 1);
    if (row.restroom)
        store.SetInt(Quorvel::kRestroomKey, 1);
    GuestComponent& guest = Guest();
    guest.RollNeeds(row.roll);
    EXPECT_EQ(guest.WantEat(), row.wantEat) << "roll " << row.roll;
    EXPECT_EQ(guest.NeedRest(), row.needRest) << "roll " << row.roll;
}

// With both places bought, 0 to 25 means rest, 26 to 49 food and 50 upwards nothing; the rows sit
// on both sides of each border. A need whose place is missing is dropped, not swapped for the
// other: roll 25 without a restroom gives nothing even though the kitchen is there.
INSTANTIATE_TEST_SUITE_P(
    Bands, NeedsRollTest,
    ::testing::Values(NeedsRow{"Rest25", 25, true, true, false, true},
                      NeedsRow{"Food26", 26, true, true, true, false},
                      NeedsRow{"Food49", 49, true, true, true, false},
                      NeedsRow{"Nothing50", 50, true, true, false, false},
                      NeedsRow{"Rest0", 0, true, true, false, true},
                      NeedsRow{"Nothing99", 99, true, true, false, false},
                      NeedsRow{"RestWithoutRestroom", 25, true, false, false, false},
                      NeedsRow{"FoodWithoutKitchen", 26, false, true, false, false},
                      NeedsRow{"Food49WithoutKitchen", 49, false, true, false, false},
                      NeedsRow{"NothingBought", 10, false, false, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Front at x0 = 2, spacing 1.
class KitchenLineTest : public GuestRulesTest {
protected:
    static constexpr float kX0 = 2.0f;
    static constexpr float kD = 1.0f;

    void SetUp() override {
        Velmor::GameObject& front = scene().CreateObject("Front");
        front.GetTransform().SetPosition({kX0, 0, 5});
        line = &scene().CreateObject("Line").AddComponent<KitchenQueue>();
        // The front point and the spacing are set before the frame below runs, so the line starts
        // with them in place.
        SetAuthoredRef(*line, "_queueFinalPoint", &front);
        SetAuthored(*line, "_distanceBetweenGuests", kD);
        Frames(1);
    }
    // Joins like a guest leaving its room: records its place and walks to
    // the cursor read after joining.
    float Join(GuestComponent& guest) {
        // Joining records the cursor as the guest's place and then moves the cursor back by one
        // spacing. The first guest therefore records 2 but is sent to 1, and the order of these
        // two lines matters.
        line->AddGuest(guest);
        return line->XCurrentPosition();
    }
    // Owned by the scene; set anew for each test by SetUp.
    KitchenQueue* line = nullptr;
};

TEST_F(KitchenLineTest, ALeaverMovesEveryLaterGuestUpSoNewcomersGetAFreePlace) {
    GuestComponent& a = Guest("A");
    GuestComponent& b = Guest("B");
    GuestComponent& c = Guest("C");
    EXPECT_FLOAT_EQ(Join(a), kX0 - kD);
    EXPECT_FLOAT_EQ(Join(b), kX0 - 2 * kD);
    EXPECT_FLOAT_EQ(Join(c), kX0 - 3 * kD);
    EXPECT_FLOAT_EQ(a.XPositionKitchen(), kX0);
    EXPECT_FLOAT_EQ(b.XPositionKitchen(), kX0 - kD);
    EXPECT_FLOAT_EQ(c.XPositionKitchen(), kX0 - 2 * kD);

    // After three joins the cursor stands at -1. Removing the first guest moves it up to 0, and
    // the records of B and C go from 1 and 0 to 2 and 1.
    line->DeleteGuest(a);
    EXPECT_FLOAT_EQ(line->XCurrentPosition(), kX0 - 2 * kD);
    EXPECT_FLOAT_EQ(b.XPositionKitchen(), kX0) << "B moves up into A's place";
    EXPECT_FLOAT_EQ(c.XPositionKitchen(), kX0 - kD) << "C moves up behind B";

    GuestComponent& d = Guest("D");
    // D records 0 and walks to -1. C, whose record is now 1, waits at 0, so the two do not meet.
    // Had the cursor moved up without the records, C would still be recorded at 0 and wait at -1,
    // exactly where D is sent.
    const float walksTo = Join(d);
    EXPECT_FLOAT_EQ(d.XPositionKitchen(), kX0 - 2 * kD);
    EXPECT_FLOAT_EQ(walksTo, kX0 - 3 * kD);
    // C now waits at its record minus one spacing: not where D goes.
    EXPECT_NE(c.XPositionKitchen() - kD, walksTo) << "the newcomer is sent to a taken place";

    GuestComponent& stranger = Guest("Stranger");
    // Never joined, so neither the cursor nor the list may change. B, C and D remain.
    line->DeleteGuest(stranger);
    EXPECT_FLOAT_EQ(line->XCurrentPosition(), kX0 - 3 * kD)
        << "a guest not in line changes nothing";
    EXPECT_EQ(line->Guests().size(), 3u);
}

TEST_F(GuestRulesTest, ShufflePermutesTheSameSeatsAndRepeatsWithTheSeed) {
    std::vector<Velmor::Ref<RestPoint>> seats;
    for (int i = 0; i < 4; ++i)
        seats.emplace_back(
            &scene().CreateObject("Seat" + std::to_string(i)).AddComponent<RestPoint>());
    const std::vector<Velmor::Ref<RestPoint>> original = seats;

    std::vector<std::vector<RestPoint*>> orders;
    for (int run = 0; run < 2; ++run) {
        // A new generator for each run; sharing one would carry its state over and the second
        // order could differ.
        Velmor::Random random(7);
        std::vector<Velmor::Ref<RestPoint>> shuffled = original;
        RestroomComponent::Shuffle(shuffled, random);
        std::vector<RestPoint*> order;
        for (const auto& s : shuffled)
            order.push_back(s.Get());
        orders.push_back(order);
    }
    EXPECT_EQ(orders[0], orders[1]) << "the same seed must give the same order";
    std::vector<RestPoint*> sorted = orders[0], expected;
    for (const auto& s : original)
        expected.push_back(s.Get());
    // Sorting both lists by address removes the order, leaving only the question of whether the
    // same seats are present, each once.
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "a shuffle permutes the seats, never drops or repeats one";

    // n - 1 draws: the generator has moved exactly three steps.
    Velmor::Random counted(7), reference(7);
    std::vector<Velmor::Ref<RestPoint>> again = original;
    RestroomComponent::Shuffle(again, counted);
    // For four seats the draws are taken from 4, 3 and 2 candidates, the upper bound being
    // exclusive. Equal next values afterwards show that both generators have moved equally far, so
    // an extra draw in Shuffle would disturb later seeded results and fail here.
    for (int i = 3; i >= 1; --i)
        reference.Range(0, i + 1);
    EXPECT_EQ(counted.Next(), reference.Next());

    // With a single seat there is nothing to swap, and it must stay in place.
    std::vector<Velmor::Ref<RestPoint>> one{original[0]};
    RestroomComponent::Shuffle(one, counted);
    EXPECT_EQ(one[0].Get(), original[0].Get());
}

}  // namespace
}  // namespace Bellhop::Testing
