/*
 * Plays one continuous new-player session on the hotel scene and checks it from three sides: the
 * targets the pointer was given, the analytics names, and what ends up in the store. The fixture's
 * helpers walk the avatar from place to place, and between walks the test runs frames until the
 * game reaches the expected state. Each stage starts from where the previous one left the avatar
 * and the money, so the steps cannot be reordered. ASSERT guards the states that later steps
 * depend on, while EXPECT lets the session run on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cleaning/TrashComponent.h"
#include "cleaning/TrashParentComponent.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "framework/GameData.h"
#include "framework/PlayerDataFormat.h"
#include "framework/SaveExtension.h"
#include "guests/StoreroomComponent.h"
#include "tests/guests/GuestsHotelFixture.h"
#include "ui/TutorialSystem.h"

namespace Bellhop::Testing {
namespace {

class FirstSessionTest : public GuestsHotelTest {
protected:
    static constexpr Point kBeforeStoreroom{5.5f, 6.3f};
    static constexpr Point kInStoreroom{5.5f, 8.3f};

    std::vector<std::string> Events() { return world.GetPlatform().AnalyticsRecorder()->Names(); }
    TutorialSystem& Tutorial() { return *world.GetScene().Find<TutorialSystem>(); }
    // No target reads as an empty name, so callers can compare or poll without a null check.
    std::string Target() {
        Velmor::GameObject* target = Tutorial().CurrentTarget();
        return target ? target->Name() : "";
    }
    int TrashLeft() {
        int left = 0;
        for (TrashComponent* piece : world.GetScene().FindAll<TrashComponent>())
            left += piece->IsInactive() ? 0 : 1;
        return left;
    }
    // Goes in and comes back by the same points, since WalkTo steers in a straight line and
    // reports a wall as a failure. The same trip serves to take the cleaner and to put it back.
    void VisitStoreroom() {
        WalkTo(0, 4);
        WalkTo(kBeforeStoreroom.x, kBeforeStoreroom.z);
        WalkTo(kInStoreroom.x, kInStoreroom.z);
        WalkTo(kBeforeStoreroom.x, kBeforeStoreroom.z);
        WalkTo(0, 4);
    }
    // Sweeps the room's floor in rings about its middle.
    void Vacuum(const Vector3& middle) {
        for (float radius : {0.6f, 1.4f, 2.1f}) {
            for (int k = 0; k <= 12; ++k) {
                // 0.5236 radians is 30 degrees, so k from 0 to 12 closes the circle: k = 12
                // returns to the starting angle.
                const float a = static_cast<float>(k) * 0.5236f;
                WalkTo(middle.x + radius * std::cos(a), middle.z + radius * std::sin(a), 0.45f);
                // Stops as soon as the floor is empty. Running out of rings is not reported here,
                // so the caller has to check TrashLeft itself.
                if (TrashLeft() == 0)
                    return;
            }
        }
    }
};

// A new player's first session, steered only with the stick: the pointer
// shows each target in turn, and putting the cleaner back after the first
// cleaned room completes the tutorial and saves it.
TEST_F(FirstSessionTest, TheTutorialRunsFromThePileToTheCleanedFirstRoom) {
    Launch();
    // Added after Launch, so the recorded list starts with the first change of target caused by
    // play.
    Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().AddListener(
        [this](Velmor::Ref<Velmor::GameObject> target) {
            pointer.push_back(target ? target->Name() : "");
        });
    ASSERT_NE(Tutorial().Pointer(), nullptr) << "a new game shows the pointer";

    WalkTo(-0.5f, 3.6f, 0.6f);
    ASSERT_TRUE(RunUntil([&] { return Target() == "HallBuyPoint"; }, 4.0f));
    WalkTo(5.0f, 3.4f, 0.6f);
    ASSERT_TRUE(RunUntil([&] { return Target() == "BuyArea"; }, 4.0f)) << Target();
    Frames(70);
    Walk(RouteTo("Room_1"));
    ASSERT_TRUE(RunUntil(
        [&] { return store.GetInt(Quorvel::kStackDoneKey) == Quorvel::kStackFinished; }, 3.0f));
    // Leaves by the doorway point of the route in; a straight line to the middle of the hall would
    // meet the east wall.
    WalkTo(8.3f, 6.5f);
    WalkTo(0, 4);

    ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 20.0f)) << "the first guest comes";
    GuestComponent* guest = Queue()[0];
    // Copied because the name is compared again at the end, long after the guest has been settled.
    const std::string guestName = guest->GetGameObject().Name();
    EXPECT_EQ(Target(), guestName);
    Velmor::Ref<GuestComponent> ref(guest);
    ASSERT_TRUE(RunUntil([] { return Quorvel::Bootstrap::GameData()->CanCollect; }, 8.0f));
    Touch(*guest);
    ASSERT_TRUE(guest->IsCollected());
    EXPECT_EQ(Target(), "Room_1");
    WalkTo(0, 4);
    Walk(RouteTo("Room_1"));
    ASSERT_TRUE(guest->IsInactive()) << "settled in the first room";
    // With the guest in the room there is nothing to point at until the room is trashed.
    EXPECT_EQ(Target(), "");
    WalkTo(8.3f, 6.5f);
    WalkTo(0, 4);

    ASSERT_TRUE(RunUntil([guest] { return guest->RoomTrashed(); }, 30.0f));
    EXPECT_EQ(Target(), "Storeroom");
    EXPECT_TRUE(Room(Quorvel::kFirstRoomId).GetRoomState()) << "a trashed room takes no guest";
    EXPECT_EQ(TrashLeft(), 30);

    VisitStoreroom();
    EXPECT_TRUE(Quorvel::Bootstrap::GameData()->IsCleaning) << "the cleaner is taken";
    EXPECT_EQ(Target(), "Room_1");
    EXPECT_FALSE(Quorvel::Bootstrap::PlayerData()->TutorialIsCompleted);

    WalkTo(8.3f, 6.5f);
    WalkTo(11.5f, 6.5f);
    Vacuum(Object("Hotel/EastWing/Room_1").GetTransform().Position());
    ASSERT_EQ(TrashLeft(), 0) << "every piece is sucked in";
    ASSERT_TRUE(RunUntil([&] { return !Room(Quorvel::kFirstRoomId).GetRoomState(); }, 2.0f))
        << "the empty room is free again";
    EXPECT_FALSE(Room(Quorvel::kFirstRoomId).TrashIcon()->ActiveSelf());
    EXPECT_EQ(Target(), "Storeroom");
    WalkTo(8.3f, 6.5f);

    VisitStoreroom();
    EXPECT_FALSE(Quorvel::Bootstrap::GameData()->IsCleaning) << "the cleaner is put back";
    EXPECT_TRUE(Quorvel::Bootstrap::PlayerData()->TutorialIsCompleted);
    EXPECT_EQ(Tutorial().Pointer()->GetTransform().Position(), TutorialSystem::kParkingPosition);

    // The empty entry is the guest's stay. Parking the pointer at the end adds no entry, so the
    // list ends with the second Storeroom.
    EXPECT_EQ(pointer, (std::vector<std::string>{"HallBuyPoint", "BuyArea", guestName, "Room_1", "",
                                                 "Storeroom", "Room_1", "Storeroom"}));
    std::vector<std::string> tutorial;
    // Keeps only the names that belong to the tutorial, in recorded order, so other events may
    // come between them.
    for (const std::string& name : Events()) {
        if (name.starts_with("tutorial") || name == "first_game_launch" || name == "unlock_zone_1")
            tutorial.push_back(name);
    }
    EXPECT_EQ(tutorial, (std::vector<std::string>{
                            "first_game_launch", "tutorial_started", "tutorial_step1_hall_open",
                            "unlock_zone_1", "tutorial_step2_room_open",
                            "tutorial_step3_guest_collect", "tutorial_step4_guest_settle",
                            "tutorial_step5_take_cleaner", "tutorial_step6_clean_room",
                            "tutorial_step7_turnoff_cleaner", "tutorial_completed"}));

    const Quorvel::PlayerData saved = Quorvel::DecodeSaveText(store.GetString(Quorvel::kSaveKey))
                                          .Record.value_or(Quorvel::PlayerData{});
    EXPECT_TRUE(saved.TutorialIsCompleted) << "the completed tutorial is saved";
    EXPECT_EQ(store.GetInt(Quorvel::kRoomTrashedKey), 1);
    EXPECT_EQ(store.GetInt(Quorvel::kStackDoneKey), Quorvel::kStackFinished);
    // An owned room is stored under its own id, with the id as the value.
    EXPECT_EQ(store.GetString(Quorvel::kFirstRoomId), Quorvel::kFirstRoomId);
}

}  // namespace
}  // namespace Bellhop::Testing
