/*
 * Covers a room's part in the hotel: the data it hands to a guest for a stay, the flag that tells
 * whether it can be taken, its load-time validation and the price on its lock. The tests build a
 * small hotel through the economy fixture, put stored keys in place before the build, and call
 * Launch() once the rooms exist. Validation tests skip Launch() and change authored fields
 * directly, reading the message that validate() returns, where an empty string means valid.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/PriceLabel.h"
#include "engine/ui/WorldLabel.h"
#include "tests/economy/EconomyFixture.h"

namespace Bellhop::Testing {
namespace {

class LivingRoomTest : public EconomyTest {};

TEST_F(LivingRoomTest, EachStayPicksAnActivityAndKeepsTheRest) {
    BuildHotel();
    LivingRoom& room = Room("ROOM_2", 50, {10, 0, 0});
    Launch();

    std::set<std::string> seen;
    // The set below must hold exactly the two authored activities, so 64 calls give each of them
    // ample chance to come up at least once.
    for (int i = 0; i < 64; ++i) {
        // Reset on every pass, so a result left over from an earlier call cannot satisfy the
        // checks.
        Velmor::Transform* marker = nullptr;
        GuestEntertainment* activity = nullptr;
        Velmor::Transform* out = nullptr;
        Velmor::Vector3 rotation{0.0f};
        room.GetPeopleRoomOrientationCharacteristics(marker, activity, out, rotation);
        ASSERT_NE(activity, nullptr);
        seen.insert(activity->AnimationName());
        EXPECT_EQ(marker, &room.GetTransform());
        EXPECT_EQ(out, &room.OutPoint()->GetTransform());
        EXPECT_EQ(rotation, (Velmor::Vector3{0, 90, 0}));
        EXPECT_EQ(&activity->Point(), &activity->GetTransform())
            << "no Point authored: the activity's own object";
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Lay", "Sit"}));
}

// True means that a guest cannot be sent here, for either of two reasons: the room is not bought
// yet, or somebody is staying in it.
TEST_F(LivingRoomTest, StateFlagIsFalseOnlyForAnOwnedFreeRoom) {
    store.SetInt("StackDone", 1);
    // Ownership is stored as the room's id under a key of the same name. ROOM_3 has no such key
    // and so stays for sale.
    store.SetString("ROOM_2", "ROOM_2");
    BuildHotel();
    LivingRoom& owned = Room("ROOM_2", 50, {10, 0, 0});
    LivingRoom& forSale = Room("ROOM_3", 50, {20, 0, 0});
    Launch();

    EXPECT_FALSE(owned.GetRoomState());
    EXPECT_TRUE(forSale.GetRoomState());
    owned.SetRoomState(true);  // a guest settles
    EXPECT_TRUE(owned.GetRoomState());
    EXPECT_EQ(&owned.GetCurrentRoom(), &owned);
    EXPECT_EQ(&owned.GetTweenPoint(), &owned.Lock()->GetTransform());
}

// What a scene file would be refused for, as the loader reports it.
TEST_F(LivingRoomTest, ValidationRefusesRoomsThatCannotWork) {
    BuildHotel();
    LivingRoom& room = Room("ROOM_2", 50, {10, 0, 0});
    const Velmor::TypeInfo& roomType = *room.Type();
    EXPECT_EQ(roomType.validate(room), "");

    SetAuthored(room, "_guestEntertainments", std::vector<Velmor::Ref<GuestEntertainment>>{});
    EXPECT_NE(roomType.validate(room).find("_guestEntertainments"), std::string::npos);
    // The activity list is still empty from the step above, so the message must name "_id" even
    // while the other fault is present.
    SetAuthored(room, "_id", std::string());
    EXPECT_NE(roomType.validate(room).find("_id"), std::string::npos);

    LivingRoom& lobby = Room("LOBBY", 0, {20, 0, 0}, nullptr, true);
    PartToUnlock& part = Part({"ROOM_5"}, 50, {0, 0, 40});
    EXPECT_EQ(part.Type()->validate(part), "");
    // The part keeps its own valid room first, so the lobby is the only reason for the refusal.
    std::vector<Velmor::Ref<LivingRoom>> withLobby{part.LivingRooms().front(), &lobby};
    SetAuthored(part, "LivingRooms", withLobby);
    const std::string message = part.Type()->validate(part);
    EXPECT_NE(message.find("open from the start"), std::string::npos) << message;
    EXPECT_NE(message.find("Room_LOBBY"), std::string::npos) << "names the room: " << message;
}

// The lock's label is filled from the room's own price; a label pointed at
// something without a price is refused at load.
TEST_F(LivingRoomTest, ThePriceLabelShowsTheRoomsAuthoredPrice) {
    BuildHotel();
    LivingRoom& room = Room("ROOM_2", 75, {10, 0, 0});
    Velmor::GameObject& lock = *room.Lock();
    scene().BeginBatch();
    auto& text = lock.AddComponent<Velmor::WorldLabel>();
    auto& price = lock.AddComponent<PriceLabel>();
    SetAuthoredRef(price, "_priced", &room);
    // The reference is set and validated while the batch is open; the text is read only after the
    // batch has ended.
    EXPECT_EQ(price.Type()->validate(price), "");
    scene().EndBatch();
    EXPECT_EQ(text.GetText(), "75");

    // Two ways to get it wrong: a component that has no price, and no component at all.
    for (Velmor::Component* wrong :
         {static_cast<Velmor::Component*>(&text), static_cast<Velmor::Component*>(nullptr)}) {
        SetAuthoredRef(price, "_priced", wrong);
        // rfind with position 0 tests for a prefix: the message must begin with the field's name,
        // not merely contain it.
        EXPECT_EQ(price.Type()->validate(price).rfind("_priced: ", 0), 0u)
            << price.Type()->validate(price);
    }
}

TEST_F(LivingRoomTest, UnknownPartIndexIsIgnored) {
    world.GetPlatform().SetDeveloperMode(true);
    store.SetInt("StackDone", 1);
    BuildHotel();
    Part({"ROOM_5"}, 50, {0, 0, 40});
    Launch();
    // Parts are counted from 0, so with one part index 1 is just past the end. The signal must
    // leave no "PART_1" key behind.
    Velmor::SignalBus::Get<Quorvel::HotelPartOpenSignal>().Dispatch(
        1, false);  // Left Shift with one part
    EXPECT_FALSE(store.HasKey("PART_1"));
    EXPECT_EQ(store.GetInt("StackMaximum"), 1);
}

}  // namespace
}  // namespace Bellhop::Testing
