/*
 * Plays the hotel scene from a prepared store and checks a guest's whole path: queueing, being
 * carried, staying in a room, eating or resting, paying at the desk and leaving. Prepare writes
 * the store first, because Launch and Open load the hotel from it; Open also hooks up the
 * listeners that fill spawnSignals, trashed and pointer. Tests then move the avatar by stick or
 * teleport and let frames run, so what they check comes out of contacts and countdowns in the
 * running scene. Parameterised rows vary the tutorial, the number of rooms and the wallet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Tween.h"
#include "engine/platform/RecordingHaptics.h"
#include "guests/CollectingSystem.h"
#include "guests/KitchenQueue.h"
#include "guests/RestPoint.h"
#include "player/StackContainer.h"
#include "tests/guests/GuestsHotelFixture.h"

namespace Bellhop::Testing {
namespace {

TEST_F(GuestsHotelTest, TheQueueFillsToItsLimitOnItsPlacesAndClosesTheGapBehindATakenHead) {
    Prepare(3);
    // Launch is used instead of Open, because Open returns only once collecting is allowed, and by
    // then the spawn at 2 s and the closed state after it could no longer be seen.
    Launch();
    ASSERT_TRUE(RunUntil([this] { return Queue().size() == 4; }, 3.0f))
        << "with 3 rooms bought the queue spawns 4 guests 2 s after start";
    EXPECT_FALSE(Quorvel::Bootstrap::GameData()->CanCollect) << "collecting opens only at 6 s";
    for (size_t k = 0; k < 4; ++k) {
        // The places run from 5.0 down by 1.1 each: 5.0, 3.9, 2.8 and 1.7. A new guest therefore
        // starts near -3.0, -4.1, -5.2 or -6.3; the 0.2 tolerance leaves room for the first steps
        // of its walk.
        const float place = kQueueZ0 - kQueueSpacing * static_cast<float>(k);
        EXPECT_FLOAT_EQ(Queue()[k]->ZPosition(), place) << "guest " << k;
        EXPECT_NEAR(Queue()[k]->GetTransform().Position().z, place - 8.0f, 0.2f)
            << "guest " << k << " is created 8 m behind its place";
    }
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f))
        << "every queued guest must stand exactly on its place (remaining distance 0)";
    // Counting the guests in the scene, not in the queue, also catches a guest that was created
    // but never queued.
    const size_t guests = Guests().size();
    QueueSystem().SpawnGuest();
    EXPECT_EQ(Guests().size(), guests) << "a full queue must take no second guest onto a place";

    ASSERT_TRUE(RunUntil([this] { return Quorvel::Bootstrap::GameData()->CanCollect; }, 7.0f));
    GuestComponent* head = Queue()[0];
    // Remembers the three followers by identity, so that the check after the pickup proves they
    // moved up in the same order and were not swapped or created anew.
    const std::vector<GuestComponent*> behind{Queue()[1], Queue()[2], Queue()[3]};
    Touch(*head);
    ASSERT_TRUE(head->IsCollected());
    ASSERT_EQ(Queue().size(), 4u) << "the pickup asks for one replacement";
    const std::vector<GuestComponent*> queue = Queue();
    EXPECT_EQ(std::vector<GuestComponent*>(queue.begin(), queue.begin() + 3), behind);
    EXPECT_FLOAT_EQ(Queue()[3]->ZPosition(), kQueueZ0 - 3 * kQueueSpacing)
        << "the replacement takes the rearmost place";
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f)) << "the gap must close";
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(Queue()[k]->GetTransform().Position().z,
                        kQueueZ0 - kQueueSpacing * static_cast<float>(k));
    }
}

struct PickupRow {
    const char* name;
    bool tutorialDone;
    // How many SpawnGuestSignal dispatches one pickup must cause, counted by the listener that
    // Open installs.
    int replacements;
};

class PickupTest : public GuestsHotelTest, public ::testing::WithParamInterface<PickupRow> {};

TEST_P(PickupTest, TouchingTheHeadCarriesItAndAsksForAReplacementOnlyAfterTheTutorial) {
    // One extra room gives a queue of two, and a stack of one makes the first pickup fill it, so
    // the second guest can serve for the refusal at the end.
    Prepare(1, false, false, GetParam().tutorialDone, /*stackMaximum=*/1);
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled() && Queue().size() == 2; }, 10.0f));
    GuestComponent* head = Queue()[0];
    GuestComponent* second = Queue()[1];
    const auto pulses =
        world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact);

    // The same approach as Touch, but without the jump back to the start, so the checks below look
    // at the avatar where the pickup took place. The guest's position is read again for the second
    // leg.
    WalkTo(head->GetTransform().Position().x + 1.6f, head->GetTransform().Position().z, 0.2f);
    WalkTo(head->GetTransform().Position().x + 0.3f, head->GetTransform().Position().z, 0.2f);
    ASSERT_TRUE(head->IsCollected()) << "the stick drove the avatar into the guest";
    EXPECT_EQ(spawnSignals, GetParam().replacements);
    EXPECT_EQ(Carried(), 1);
    EXPECT_EQ(store.GetInt(Quorvel::kStackCountKey), 1);
    EXPECT_EQ(Quorvel::Bootstrap::GameData()->Guests.size(), 1u);
    EXPECT_EQ(head->GetTransform().Parent(), &Avatar().StackContainer()->GetTransform());
    EXPECT_EQ(head->GetTransform().LocalPosition(), (Vector3{0, 0, 0.15f}))
        << "the first carried guest sits at the authored offset";
    EXPECT_FALSE(head->NavAgent()->Enabled());
    EXPECT_FALSE(head->LegsCircle()->ActiveSelf());
    // Compared with the count taken before the walk, so impacts from earlier in the run do not
    // matter and a doubled pulse would fail.
    EXPECT_EQ(world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact),
              pulses + 1);
    EXPECT_TRUE(Avatar().MaxLabel()->ActiveSelf());
    // The whole pointer history since Open is compared, so an extra or repeated target fails as
    // well as a wrong one.
    EXPECT_EQ(pointer, (std::vector<std::string>{"Guest", "Room_1"}))
        << "the pointer shows the first guest, then ROOM_1 at the first touch";

    // The stack holds one: the next guest stays where it is.
    ASSERT_TRUE(RunUntil([this, second] { return QueueSettled() && Queue()[0] == second; }, 5.0f));
    // By now this guest has moved up to the head place, so the refusal can only come from the full
    // stack and not from its place in the line.
    Touch(*second);
    EXPECT_FALSE(second->IsCollected()) << "a full stack must refuse a second guest";
    EXPECT_EQ(Carried(), 1);
    EXPECT_EQ(store.GetInt(Quorvel::kStackCountKey), 1);
}

// The lambda turns the row's name into the test's suffix, so it must be unique and hold only
// characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(Tutorial, PickupTest,
                         ::testing::Values(PickupRow{"DuringTheTutorial", false, 0},
                                           PickupRow{"AfterTheTutorial", true, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GuestsHotelTest, GuestsSettleLastInFirstOutWithAOneSecondPause) {
    Prepare(3);
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled() && Queue().size() == 4; }, 10.0f));
    std::vector<GuestComponent*> carried;
    for (int k = 0; k < 3; ++k) {
        // After a pickup the others walk forward, and Touch reads the head's position only once at
        // its start. Waiting for them to stand keeps the avatar from heading for a place the guest
        // has already left.
        ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 5.0f));
        GuestComponent* head = Queue()[0];
        Touch(*head);
        ASSERT_TRUE(head->IsCollected()) << "pickup " << k;
        carried.push_back(head);
        // The three pickups must sit at heights 0, 0.46 and 0.92 within the stack.
        EXPECT_NEAR(head->GetTransform().LocalPosition().y, 0.46f * k, 1e-4f)
            << "each carried guest sits one offset above the last";
    }
    EnterRoom("Room_1");
    EXPECT_EQ(RoomObject("Room_1").CurrentGuest(), carried[2]) << "the top guest is settled";
    EXPECT_EQ(Carried(), 2);
    EXPECT_EQ(store.GetInt(Quorvel::kStackCountKey), 2);
    EXPECT_EQ(pointer.back(), "") << "settling clears the pointer";
    // Ten frames are still inside the pause, so Room_2, though free, must stay empty and the count
    // must stay at 2.
    Frames(10);
    EnterRoom("Room_2");
    EXPECT_EQ(RoomObject("Room_2").CurrentGuest(), nullptr) << "settling pauses for 1 s";
    EXPECT_EQ(Carried(), 2);
    TeleportAway();
    // Together with the frames already run this outlasts the 1 s pause. Room_3 then gets
    // carried[1], the one now on top, while carried[0] stays in the stack.
    Frames(60);
    EnterRoom("Room_3");
    EXPECT_EQ(RoomObject("Room_3").CurrentGuest(), carried[1]);
    EXPECT_EQ(Carried(), 1);
    EXPECT_TRUE(carried[1]->IsInactive());
    EXPECT_FALSE(carried[1]->IsCollected());
    EXPECT_TRUE(carried[1]->LegsCircle()->ActiveSelf());
    TeleportAway();
    Frames(60);
    // The pause has run out again, so only the room itself can refuse. This is 135 frames after
    // carried[2] was settled here: 10 and twice 60 waited, plus one for each of the five
    // teleports.
    EnterRoom("Room_1");
    EXPECT_EQ(Carried(), 1) << "an occupied room takes no guest";
}

struct StayRow {
    const char* name;
    int rooms;
    // Expected length of the stay, which grows with the rooms bought: 3 s with none and 7 s with
    // four.
    float seconds;
};

class StayTest : public GuestsHotelTest, public ::testing::WithParamInterface<StayRow> {};

TEST_P(StayTest, AStayTrashesTheRoomOnceThenTheGuestPaysAtTheDeskAndLeaves) {
    Prepare(GetParam().rooms, false, false, true, 1, 0);
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f));
    GuestComponent* guest = Queue()[0];
    // Turns false once the guest is destroyed, which the raw pointer cannot show. After the wait
    // for that, `guest` must not be used any more.
    Velmor::Ref<GuestComponent> ref(guest);
    Touch(*guest);
    EnterRoom("Room_1");
    TeleportAway();
    LivingRoom& room = RoomObject("Room_1");
    ASSERT_EQ(room.CurrentGuest(), guest);
    EXPECT_FLOAT_EQ(guest->Timer()->TimerLength(), GetParam().seconds);
    EXPECT_TRUE(guest->Timer()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(room.GetRoomState());

    // Stops 0.1 s short of the end, at 2.9 s for the 3 s row; the margin covers the frame that
    // TeleportAway has already run. The twelve frames that follow carry the countdown over its
    // end.
    Frames(static_cast<int>((GetParam().seconds - 0.1f) / kFrame));
    EXPECT_TRUE(trashed.empty()) << "the stay is not over yet";
    Frames(12);
    EXPECT_EQ(trashed, (std::vector<std::string>{"ROOM_1"}));
    // The room state stays true from the guest's arrival through the trashing, so true means the
    // room cannot take a guest, not that someone is in it.
    EXPECT_TRUE(room.GetRoomState()) << "a trashed room takes no guest until cleaned";
    EXPECT_TRUE(room.TrashIcon()->ActiveSelf());
    EXPECT_EQ(room.CurrentGuest(), nullptr);
    EXPECT_EQ(store.GetInt(Quorvel::kRoomTrashedKey), 1);
    EXPECT_EQ(pointer.back(), "Storeroom") << "the first guest to leave points at the storeroom";
    EXPECT_FALSE(guest->Timer()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(guest->NavAgent()->Enabled());
    // The guest must be back at the scene's root, no longer a child of the room or the stack.
    EXPECT_EQ(guest->GetTransform().Parent(), nullptr);

    ASSERT_TRUE(RunUntil([this] { return Money() == 35; }, 20.0f)) << "it pays 35 at the desk";
    ASSERT_EQ(hints->Hints().size(), 1u);
    EXPECT_EQ(hints->Hints()[0].text, "+35") << "the amount rises from where it came";
    EXPECT_LT(Velmor::Distance(hints->Hints()[0].at, guest->GetTransform().Position()), 3.0f);
    ASSERT_TRUE(RunUntil([&ref] { return !ref; }, 20.0f)) << "a guest that left is destroyed";
    // Checked again after the guest is gone, so a second payment or a second trashing on the way
    // out would show.
    EXPECT_EQ(Money(), 35);
    EXPECT_EQ(trashed.size(), 1u);
    // Gives the money effects six seconds to remove themselves before the scene's roots are
    // searched for leftovers.
    Frames(static_cast<int>(6.0f / kFrame));
    for (Velmor::Transform* root : world.GetScene().RootTransforms())
        EXPECT_NE(root->GetGameObject().Name(), "MoneyBurst") << "money effects must not pile up";
}

INSTANTIATE_TEST_SUITE_P(RoomsCount, StayTest,
                         ::testing::Values(StayRow{"NoRoomBought", 0, 3.0f},
                                           StayRow{"FourRoomsBought", 4, 7.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

class ServicesTest : public GuestsHotelTest {
protected:
    // Expects an empty stack, a free room and no settling pause still running. The checks are
    // EXPECT and not ASSERT because a fatal assertion can only be used in a function returning
    // void; a failure is recorded and the helper goes on.
    GuestComponent& SettleHeadIn(const std::string& room) {
        EXPECT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f));
        GuestComponent* guest = Queue()[0];
        Touch(*guest);
        EnterRoom(room);
        TeleportAway();
        EXPECT_EQ(RoomObject(room).CurrentGuest(), guest);
        return *guest;
    }
    KitchenRoomComponent& Kitchen() { return *world.GetScene().Find<KitchenRoomComponent>(); }
};

TEST_F(ServicesTest, AFedGuestPaysTenOnceAndLeavesTheKitchenOnce) {
    Prepare(1, /*kitchen=*/true, false, true, 1, 0);
    Open();
    GuestComponent& guest = SettleHeadIn("Room_1");
    // Sets the need while the guest is still in its room, so that the end of the stay sends it to
    // the kitchen instead of to the desk.
    guest.RollNeeds(30);
    ASSERT_TRUE(guest.WantEat());
    ASSERT_TRUE(RunUntil([&] { return guest.StayAtkitchen(); }, 20.0f))
        << "a hungry guest must reach its kitchen place (remaining distance 0)";
    EXPECT_FLOAT_EQ(guest.NavAgent()->RemainingDistance(), 0.0f);
    auto& line = *world.GetScene().Find<KitchenQueue>();
    EXPECT_FLOAT_EQ(guest.GetTransform().Position().x, guest.XPositionKitchen() - 1.1f)
        << "it waits one spacing beyond its recorded place";
    EXPECT_EQ(line.Guests().size(), 1u);
    EXPECT_TRUE(guest.BurgerIcon()->ActiveSelf());
    EXPECT_FALSE(guest.Icon()->ActiveSelf());
    // The guest's one timer serves the wait in the kitchen too, so its length must change from
    // that of the stay to 10 s.
    EXPECT_FLOAT_EQ(guest.Timer()->TimerLength(), 10.0f);

    ASSERT_TRUE(RunUntil([this] { return Kitchen().CurrentFood() != nullptr; }, 6.0f));
    Walk({{0, 4}, {0, 12}, {-1, 14}, {-5, 14}});
    Velmor::GameObject* dish = Avatar().CurrentFood();
    ASSERT_NE(dish, nullptr) << "empty hands take the ready dish";
    // Taken while the dish still exists, because the dish is destroyed after its hop and the raw
    // pointer would not tell.
    Velmor::Ref<Velmor::GameObject> dishRef(dish);
    const Vector3 waiting = guest.GetTransform().Position();
    WalkTo(waiting.x + 0.3f, waiting.z + 0.2f);
    EXPECT_EQ(Avatar().CurrentFood(), nullptr) << "the dish goes to the waiting guest";
    EXPECT_EQ(Money(), 10);
    EXPECT_TRUE(guest.WasFeed());
    EXPECT_TRUE(guest.IsHappy());
    EXPECT_FALSE(guest.StayAtkitchen());
    EXPECT_TRUE(line.Guests().empty());
    Frames(40);
    EXPECT_FALSE(dishRef) << "the dish hops into the guest and is gone";

    Velmor::Ref<GuestComponent> ref(&guest);
    // Through the kitchen countdown's end and the walk out.
    ASSERT_TRUE(RunUntil([&ref] { return !ref; }, 25.0f));
    EXPECT_EQ(Money(), 45) << "10 for the meal, 35 at the desk, nothing twice";
    EXPECT_TRUE(line.Guests().empty()) << "the countdown's end must not send it back";
}

TEST_F(ServicesTest, FeedingTakesADishStillHoppingWithoutItsHandOver) {
    Prepare(1, true, false, true, 1, 0);
    Open();
    GuestComponent& guest = SettleHeadIn("Room_1");
    guest.RollNeeds(30);
    ASSERT_TRUE(RunUntil([&] { return guest.StayAtkitchen() && Kitchen().CurrentFood(); }, 20.0f));
    Velmor::GameObject& dish = *Kitchen().CurrentFood();
    // Starts the dish's hop to the avatar, and Feed follows without a frame between, so the dish
    // is certainly still on its way when the guest takes it.
    Kitchen().Stack(Avatar().StackContainer()->GetTransform(), true);
    guest.Feed(dish);
    EXPECT_EQ(dish.GetTransform().Parent(), &guest.GetTransform());
    // Kill returns how many tweens it stopped. A result of 2 would mean the hop to the avatar was
    // still pulling at the dish alongside the hop into the guest.
    EXPECT_EQ(world.Tweens().Kill(dish), 1) << "only the hop into the guest may move the dish";
}

TEST_F(ServicesTest, AOneSeatRestroomSendsTheSecondGuestAwayUnpaid) {
    Prepare(1, false, /*restroom=*/true, true, 1, 0);
    Open();
    auto& restroom = *world.GetScene().Find<RestroomComponent>();
    // Leaves a single seat, so the second guest finds none while the first one rests. The seat's
    // pointer is taken only after the resize.
    restroom.RestPoints().resize(1);
    RestPoint* seat = restroom.RestPoints()[0].Get();

    GuestComponent& first = SettleHeadIn("Room_1");
    first.SetNeedRest(true);
    // Lets the 1 s pause after settling run out; without it Room_2 would not take the second
    // guest.
    Frames(60);
    GuestComponent& second = SettleHeadIn("Room_2");
    second.SetNeedRest(true);

    ASSERT_TRUE(RunUntil([&] { return seat->IsBusy(); }, 20.0f))
        << "a resting guest must reach the restroom (remaining distance 0)";
    EXPECT_EQ(first.CurrentRestPoint(), seat);
    EXPECT_EQ(Money(), 15);
    EXPECT_FLOAT_EQ(first.Timer()->TimerLength(), 10.0f);
    EXPECT_TRUE(first.Animator()->GetBool("Sit"));
    // The need is dropped on arrival even though no seat was free, so its end marks the moment the
    // guest was turned away.
    ASSERT_TRUE(RunUntil([&] { return !second.NeedRest(); }, 10.0f)) << "the second arrives";
    EXPECT_FALSE(second.IsHappy());
    EXPECT_EQ(second.CurrentRestPoint(), nullptr);
    EXPECT_EQ(Money(), 15) << "no seat, no payment";
    // The 12 s limit leaves some slack over the 10 s rest.
    ASSERT_TRUE(RunUntil([&] { return !seat->IsBusy(); }, 12.0f))
        << "the rest ends, the seat frees";
    Velmor::Ref<GuestComponent> a(&first), b(&second);
    ASSERT_TRUE(RunUntil([&] { return !a && !b; }, 30.0f)) << "both walk out";
    // 15 for the one seat used plus 35 from each guest makes 85.
    EXPECT_EQ(Money(), 15 + 35 + 35) << "both still pay at the desk";
}

struct KitchenBuyRow {
    const char* name;
    int stackDone;
    int money;
    bool bought;
};

class KitchenBuyTest : public ServicesTest, public ::testing::WithParamInterface<KitchenBuyRow> {};

TEST_P(KitchenBuyTest, TheKitchenIsBoughtOnlyWithWalletMoneyAfterTheIngots) {
    const KitchenBuyRow& row = GetParam();
    Prepare(1, false, false, true, 1, 0);
    // The phase must be in the store before Launch, while the money is written after it, so the
    // game starts with an empty wallet in each row.
    store.SetInt(Quorvel::kStackDoneKey, row.stackDone);
    Launch();
    // During the ingot phase the balance holds the ingots collected so far.
    store.SetInt(Quorvel::kMoneyKey, row.money);
    Teleport(Kitchen().GetTransform().Position());
    EXPECT_EQ(Quorvel::Bootstrap::PlayerData()->KitchenUnlocked, row.bought);
    EXPECT_EQ(store.HasKey(Quorvel::kKitchenKey), row.bought);
    // The price is 120: a balance of 120 drops to 0, while 119 and the 200 of the ingot phase must
    // stay untouched.
    EXPECT_EQ(Money(), row.bought ? row.money - 120 : row.money);
    // The save text must exist and decode in the refused rows too, where it has to hold the flag
    // as false.
    const auto saved = Quorvel::DecodeSaveText(store.GetString(Quorvel::kSaveKey));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.Record->KitchenUnlocked, row.bought) << "the flag is saved with the key";
    EXPECT_EQ(Object("Hotel/ServiceWing/Kitchen/Equipment").ActiveSelf(), row.bought);
}

// 200 would be enough, so the first row can fail to buy only because of the phase; 119 and 120 lie
// on either side of the price.
INSTANTIATE_TEST_SUITE_P(
    Wallet, KitchenBuyTest,
    ::testing::Values(KitchenBuyRow{"DuringTheIngotPhase", Quorvel::kStackCarried, 200, false},
                      KitchenBuyRow{"OneShort", Quorvel::kStackFinished, 119, false},
                      KitchenBuyRow{"ExactPrice", Quorvel::kStackFinished, 120, true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
