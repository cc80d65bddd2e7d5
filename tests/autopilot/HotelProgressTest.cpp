#include <gtest/gtest.h>

#include "autopilot/HotelProgress.h"
#include "tests/guests/GuestsHotelFixture.h"

namespace Bellhop::Testing {
namespace {

class HotelProgressTest : public GuestsHotelTest {};

// The shipped hotel read as the autopilot's goal: every room, both parts, the
// kitchen and the restroom are for sale, and only owning all of them completes it.
TEST_F(HotelProgressTest, ANewHotelHasEverythingForSale) {
    Launch();
    const HotelProgress progress = HotelProgress::Read(world);
    EXPECT_EQ(progress.rooms, 13);
    EXPECT_EQ(progress.roomsOwned, 0);
    EXPECT_EQ(progress.parts, 2);
    EXPECT_TRUE(progress.hasKitchen);
    EXPECT_TRUE(progress.hasRestroom);
    EXPECT_FALSE(progress.Complete());
    EXPECT_EQ(progress.missing.front(), "ROOM_1") << "read in the scene's order";
}

TEST_F(HotelProgressTest, EveryRoomPartAndServiceOwnedIsCompleteOnlyWithTheWorkersToo) {
    Prepare(12, true, true);
    store.SetInt(std::string(Quorvel::kPartKeyPrefix) + "1", 1);
    Launch();
    HotelProgress progress = HotelProgress::Read(world);
    EXPECT_EQ(progress.roomsOwned, 13) << progress.Summary();
    EXPECT_EQ(progress.partsOpen, 2) << progress.Summary();
    EXPECT_TRUE(progress.kitchen && progress.restroom);
    // Workers placed by the scene count as soon as they exist.
    EXPECT_EQ(progress.missing.size(), static_cast<std::size_t>(progress.workers))
        << progress.Summary();
    EXPECT_EQ(progress.Complete(), progress.workers == 0);
    store.DeleteKey(Quorvel::kKitchenKey);
    progress = HotelProgress::Read(world);
    EXPECT_FALSE(progress.Complete());
    EXPECT_NE(progress.Summary().find("no kitchen"), std::string::npos) << progress.Summary();
}

}  // namespace
}  // namespace Bellhop::Testing
