#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guests/KitchenQueue.h"
#include "guests/RestPoint.h"
#include "tests/guests/GuestsHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// A hotel past its tutorial with eight rooms and its first part open, the kitchen and the restroom,
// played only through the stick: each guest in turn is picked up at the
// queue, walked to a free room and settled; when its stay ends it goes where
// its rolled need sends it (a hungry one is fed a dish fetched from the
// kitchen), pays at the desk and leaves. Every step shows in the store.
TEST_F(GuestsHotelTest, GuestsArePickedUpSettledStayEatOrRestPayAndLeave) {
    Prepare(7, /*kitchen=*/true, /*restroom=*/true, true, /*stackMaximum=*/1, 0);
    Open();
    // A seed whose first guests want each thing once.
    world.GetRandom().Seed(5);
    // Rooms whose way from the hall keeps clear of the queue (a second guest
    // touched on the way would go on the stack, which the open part enlarged).
    const std::vector<std::string> rooms{"Room_1", "Room_2", "Room_5",
                                         "Room_6", "Room_7", "Room_8"};
    int fed = 0, rested = 0, plain = 0;
    int expectedMoney = 0;
    for (const std::string& roomName : rooms) {
        if (fed > 0 && rested > 0 && plain > 0)
            break;
        ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 15.0f)) << roomName;
        GuestComponent* guest = Queue()[0];
        Velmor::Ref<GuestComponent> ref(guest);
        Touch(*guest);
        ASSERT_TRUE(guest->IsCollected()) << "picked up for " << roomName;
        EXPECT_EQ(store.GetInt(Quorvel::kStackCountKey), 1);

        WalkTo(0, 4);
        Walk(RouteTo(roomName));
        ASSERT_TRUE(guest->IsInactive()) << "settled in " << roomName;
        EXPECT_EQ(store.GetInt(Quorvel::kStackCountKey), 0);
        std::vector<Point> back = RouteTo(roomName);
        back.pop_back();
        for (auto it = back.rbegin(); it != back.rend(); ++it)
            WalkTo(it->x, it->z);
        WalkTo(0, 4);

        const bool hungry = guest->WantEat();
        const bool tired = guest->NeedRest();
        ASSERT_TRUE(RunUntil([guest] { return guest->RoomTrashed(); }, 15.0f));
        EXPECT_EQ(store.GetInt(Quorvel::kRoomTrashedKey), 1);
        if (hungry) {
            ASSERT_TRUE(RunUntil([guest] { return guest->StayAtkitchen(); }, 15.0f))
                << "the hungry guest reaches its kitchen place";
            auto* kitchen = world.GetScene().Find<KitchenRoomComponent>();
            ASSERT_TRUE(RunUntil([kitchen] { return kitchen->CurrentFood(); }, 6.0f));
            Walk({{0, 12}, {-1, 14}, {-5, 14}});
            ASSERT_NE(Avatar().CurrentFood(), nullptr) << "the dish is taken at the kitchen";
            const Vector3 at = guest->GetTransform().Position();
            WalkTo(at.x + 0.3f, at.z + 0.2f);
            ASSERT_TRUE(guest->WasFeed()) << "the dish is handed over";
            expectedMoney += GuestComponent::kKitchenPayment;
            EXPECT_EQ(Money(), expectedMoney);
            Walk({{-1, 14}, {0, 12}, {0, 4}});
            ++fed;
        } else if (tired) {
            ASSERT_TRUE(RunUntil([guest] { return guest->CurrentRestPoint() != nullptr; }, 15.0f))
                << "the tired guest sits down in the restroom";
            expectedMoney += GuestComponent::kRestroomPayment;
            EXPECT_EQ(Money(), expectedMoney);
            ++rested;
        } else {
            ++plain;
        }
        ASSERT_TRUE(RunUntil([&ref] { return !ref; }, 40.0f)) << "the guest leaves the grounds";
        expectedMoney += GuestComponent::kReceptionPayment;
        EXPECT_EQ(Money(), expectedMoney) << "it paid at the desk";
    }
    EXPECT_GT(fed, 0) << "no guest of this seeded run wanted food";
    EXPECT_GT(rested, 0) << "no guest of this seeded run needed rest";
    EXPECT_GT(plain, 0);
    EXPECT_EQ(std::count(pointer.begin(), pointer.end(), "Storeroom"), 1)
        << "only the first guest to leave points at the storeroom";
    EXPECT_TRUE(world.GetScene().Find<KitchenQueue>()->Guests().empty());
    for (const auto& seat : world.GetScene().Find<RestroomComponent>()->RestPoints())
        EXPECT_FALSE(seat->IsBusy());
}

}  // namespace
}  // namespace Bellhop::Testing
