/*
 * Plays the waiter's errand in a running hotel and checks it through state, dish, money and
 * walking destination. Tests that need a hired waiter call Hire before Open, because the hire is a
 * stored key that has to exist when the hotel loads. Hungry then skips the reception part and
 * delivers guests already standing in the kitchen line. From there RunUntil steps the game until a
 * state appears or the time limit passes, so the checks follow the order Free, ToKitchen, ToGuest
 * and Free again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/SceneManager.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// The hotel with the kitchen bought and guests sent to wait in its line.
class WaiterTest : public WorkersHotelTest {
protected:
    using State = WaiterComponent::State;

    void SetUp() override { Prepare(3, /*kitchen=*/true); }

    // Dereferences the lookup directly, so it is for hotels prepared with the kitchen, as SetUp
    // does.
    KitchenRoomComponent& Kitchen() { return *world.GetScene().Find<KitchenRoomComponent>(); }
    // Puts `n` queued guests into rooms by hand (no carrier walks), hungry;
    // returns them once all wait in the kitchen line.
    std::vector<GuestComponent*> Hungry(int n) {
        EXPECT_TRUE(RunUntil([&] { return static_cast<int>(Queue().size()) >= n; }, 10.0f));
        // A list of its own: DeleteGuest in the loop below takes guests out of the queue without
        // shifting the entries being walked. The wait above makes the resize a trim, never a
        // padding with nulls.
        std::vector<GuestComponent*> guests = Queue();
        guests.resize(n);
        Velmor::Transform& hands = world.GetScene().CreateObject("Hands").GetTransform();
        // One room for each guest, so n may be at most 4.
        const char* rooms[] = {"ROOM_2", "ROOM_3", "ROOM_4", "ROOM_1"};
        for (int k = 0; k < n; ++k) {
            // A fresh count and list for each guest: Collect and Settle share this pair as the
            // carrier's stack, and a leftover entry would mix one guest into the next one's room.
            std::int32_t count = 0;
            std::vector<Velmor::Ref<GuestComponent>> carried;
            QueueSystem().DeleteGuest(*guests[k]);
            guests[k]->Collect(hands, count, carried);
            guests[k]->Settle(Room(rooms[k]), count, carried);
            guests[k]->RollNeeds(30);
        }
        // Their stays end together; each is then put straight on its place in
        // the line, which is not what is tested.
        EXPECT_TRUE(RunUntil(
            [&] {
                // A guest still parented to something has not left its room, so one such guest
                // keeps the wait going.
                for (GuestComponent* g : guests) {
                    if (g->GetTransform().Parent())
                        return false;
                }
                return true;
            },
            10.0f));
        for (GuestComponent* g : guests)
            g->NavAgent()->Warp(g->NavAgent()->Destination());
        EXPECT_TRUE(RunUntil(
            [&] {
                // Having the place is not enough: each guest must itself report that it stands in
                // the kitchen before a test goes on.
                for (GuestComponent* g : guests) {
                    if (!g->StayAtkitchen())
                        return false;
                }
                return true;
            },
            3.0f))
            << "hungry guests must reach the kitchen line";
        return guests;
    }
    State Now() { return Waiter().GetState(); }
    Velmor::GameObject& ExtraDish() {
        const Velmor::GameObject& food = scenes->Template("templates/Food.json");
        return world.GetScene().Instantiate(food, Vector3{0.0f}, Velmor::kIdentityRotation);
    }
};

TEST_F(WaiterTest, NotHiredItNeverMoves) {
    Open();
    const Vector3 home = Waiter().GetTransform().Position();
    Hungry(1);
    ASSERT_TRUE(RunUntil([this] { return Kitchen().CurrentFood() != nullptr; }, 6.0f));
    Frames(static_cast<int>(4.0f / kFrame));
    EXPECT_EQ(Now(), State::NotHired);
    EXPECT_LT(Velmor::Magnitude(Waiter().GetTransform().Position() - home), 0.01f);
}

TEST_F(WaiterTest, ServesTheWaitingGuestWithTheSmallestKitchenPlace) {
    Hire(kWaiterId);
    Open();
    std::vector<GuestComponent*> guests = Hungry(3);
    // Places 4, 2 and 6 put the smallest on the middle guest, so picking the first or the last of
    // the list would fail the check for guests[1].
    guests[0]->SetXPositionKitchen(4);
    guests[1]->SetXPositionKitchen(2);
    guests[2]->SetXPositionKitchen(6);
    const int money = Money();

    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToKitchen; }, 8.0f));
    EXPECT_EQ(Waiter().CurrentGuest(), guests[1]);
    // Some frames of walking first, so that the speed has reached the animator when it is read.
    Frames(15);
    Velmor::Animator& animator = *Waiter().GetComponent<Velmor::Animator>();
    EXPECT_GT(animator.GetFloat("MoveCatch"), 1.0f) << "on an errand";
    EXPECT_EQ(animator.GetFloat("Move"), 0.0f);
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToGuest; }, 8.0f));
    EXPECT_EQ(Kitchen().CurrentFood(), nullptr) << "the dish left the kitchen";
    ASSERT_NE(Waiter().CurrentFood(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return guests[1]->WasFeed(); }, 8.0f));
    EXPECT_FALSE(guests[0]->WasFeed());
    EXPECT_FALSE(guests[2]->WasFeed());
    // One meal pays 10, so this also shows that neither of the other two guests was served.
    EXPECT_EQ(Money(), money + 10);
    EXPECT_EQ(Now(), State::Free);
    EXPECT_EQ(Waiter().CurrentFood(), nullptr);
    EXPECT_EQ(Waiter().GetComponent<Velmor::NavMeshAgent>()->Destination().x,
              Waiter().InitPosition().x)
        << "it walks home";
}

TEST_F(WaiterTest, WaitsAtTheKitchenForTheNextDishWhenTheAvatarTookIt) {
    Hire(kWaiterId);
    Open();
    std::vector<GuestComponent*> guests = Hungry(1);
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToKitchen; }, 8.0f));
    // Taken only after the waiter has set out, so the dish vanishes during its errand and not
    // before it was chosen.
    Kitchen().Stack(Avatar().StackContainer()->GetTransform(), true);
    ASSERT_EQ(Kitchen().CurrentFood(), nullptr);

    // It reaches the kitchen (remaining distance 0) with no dish there...
    auto* agent = Waiter().GetComponent<Velmor::NavMeshAgent>();
    ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() == 0.0f; }, 8.0f));
    EXPECT_EQ(Now(), State::ToKitchen) << "no hand-over without a dish";
    // ...and takes the next one when it is cooked.
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToGuest; }, 6.0f))
        << "standing at the kitchen, it must take the next dish";
    ASSERT_TRUE(RunUntil([&] { return guests[0]->WasFeed(); }, 8.0f));
}

TEST_F(WaiterTest, ThrowsTheDishAwayForAGuestFedMeanwhile) {
    Hire(kWaiterId);
    Open();
    std::vector<GuestComponent*> guests = Hungry(1);
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToGuest; }, 12.0f));
    // A Ref and not a plain pointer, since it turns empty when the dish is destroyed and can still
    // be tested then.
    Velmor::Ref<Velmor::GameObject> dish(Waiter().CurrentFood());
    // Read before the extra dish is fed: that meal brings the total to money + 10, and a second
    // feeding by the waiter would show as money + 20.
    const int money = Money();
    guests[0]->Feed(ExtraDish());  // the avatar was quicker
    ASSERT_EQ(Money(), money + 10);

    ASSERT_TRUE(RunUntil([this] { return Now() == State::Free; }, 8.0f));
    Frames(2);
    EXPECT_FALSE(dish) << "the carried dish is thrown away";
    EXPECT_EQ(Money(), money + 10) << "the guest is not fed twice";
    EXPECT_EQ(Waiter().GetComponent<Velmor::NavMeshAgent>()->Destination().z,
              Waiter().InitPosition().z)
        << "it walks home";
}

}  // namespace
}  // namespace Bellhop::Testing
