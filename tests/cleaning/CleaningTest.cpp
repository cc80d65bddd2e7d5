/*
 * Checks the cleaning side of the hotel: how trash is put into a room, sucked up and cleared away,
 * and how the storeroom hands over and takes back the vacuum cleaner, with the tutorial's pointer
 * deciding when it may. One fixture launches the shipped hotel in a chosen saved state; tests then
 * call the trash and tutorial systems directly, dispatch signals on the bus, or move the avatar
 * into triggers. Results are read from the scene, the store and the recorded haptics and
 * analytics. Saved state must be prepared before the launch, and counters are compared with a
 * value taken just before the step under test, because the running hotel adds to them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cleaning/TrashCleanerStateSystem.h"
#include "cleaning/TrashCollectingSystem.h"
#include "cleaning/TrashComponent.h"
#include "cleaning/TrashParentComponent.h"
#include "cleaning/VacuumCleanerComponent.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/render/ParticleEmitter.h"
#include "framework/GameData.h"
#include "framework/signals/HideVacuumCleanerSignal.h"
#include "framework/signals/RoomCleanedSignal.h"
#include "guests/StoreroomComponent.h"
#include "player/OnTriggerListenerComponent.h"
#include "tests/guests/GuestsHotelFixture.h"
#include "ui/TutorialSystem.h"

namespace Bellhop::Testing {
namespace {

// The shipped hotel during its tutorial ("ROOM_1" paid, nothing else), with
// a trash set put into "ROOM_1" on demand. Each test launches it
// (Launch) or launches it and waits for collecting (Open).
class CleaningTest : public GuestsHotelTest {
protected:
    // Only prepares the saved state and leaves the launch to the test, so a test that needs
    // another state can call Prepare again before its own Launch or Open.
    void SetUp() override { Prepare(0, false, false, /*tutorialDone=*/false); }
    TutorialSystem& Tutorial() { return *world.GetScene().Find<TutorialSystem>(); }
    TrashCollectingSystem& Trash() {
        return Quorvel::Bootstrap::GetSystem<TrashCollectingSystem>();
    }
    Velmor::GameObject& Storeroom() {
        return world.GetScene().Find<StoreroomComponent>()->GetGameObject();
    }
    // Goes through the signal bus instead of setting the tutorial's target directly; null is a
    // valid argument and means that nothing is pointed at.
    void PointAt(Velmor::GameObject* target) {
        Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
            Velmor::Ref<Velmor::GameObject>(target));
    }
    // The object SuckTrash takes as its first argument when the avatar does the cleaning. Passing
    // a different object stands for a worker's cleaner, which is how the tests tell the two apart.
    Velmor::GameObject& AvatarCleanerRelay() {
        return Avatar().VacuumCleaner()->OnTriggerListenerComponent()->GetGameObject();
    }
    TrashParentComponent& TrashRoom1() {
        Trash().SetNewTrashInRoom(Room(Quorvel::kFirstRoomId));
        return *Room(Quorvel::kFirstRoomId)
                    .GetGameObject()
                    .GetComponentInChildren<TrashParentComponent>();
    }
    // Takes a snapshot of raw pointers to the direct children of the set's main object. Pieces
    // destroyed later leave dangling entries, so a test that looks at a piece after its end holds
    // a Ref to it, and a fresh call gives the number still left.
    std::vector<Velmor::GameObject*> Pieces(TrashParentComponent& set) {
        std::vector<Velmor::GameObject*> out;
        Velmor::Transform& main = set.TrashMainObject()->GetTransform();
        for (int i = 0; i < main.ChildCount(); ++i)
            out.push_back(&main.GetChild(i)->GetGameObject());
        return out;
    }
    // A running total of rigid impacts only; other kinds of haptic are not counted. Compare it
    // with an earlier reading.
    std::uint64_t Pulses() {
        return world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact);
    }
    // One complete visit, in and out again. Leaving matters as much as entering: without it a
    // second call would find the avatar still inside and no new contact would begin.
    void EnterStoreroom() {
        // A few frames each way, so a physics step sees the contact and its end.
        Teleport(Storeroom().GetTransform().Position());
        Frames(3);
        TeleportAway();
        Frames(3);
    }
    bool Cleaning() { return Quorvel::Bootstrap::GameData()->IsCleaning; }
};

// One placement of the target. Both vectors are offsets from the avatar, and overTarget selects
// which facing the test checks.
struct PointerRow {
    const char* name;
    Vector3 target;  // from the avatar
    Vector3 expected;
    bool overTarget;
};
// GoogleTest finds this by its name and prints the row's label in failure messages; otherwise it
// would fall back to dumping the bytes of the struct.
void PrintTo(const PointerRow& row, std::ostream* out) {
    *out << row.name;
}

class PointerGeometryTest : public CleaningTest,
                            public ::testing::WithParamInterface<PointerRow> {};

// The arrow stands 3.2 from the avatar, measured on the level, whatever the target's height. For
// the offset (4, 6, 0) a direction that kept the height would give x = 3.2 * 4 / 7.21, about 1.78,
// and fail the row.
TEST_P(PointerGeometryTest, StandsBesideTheAvatarTowardTheTarget) {
    Launch();
    const PointerRow& row = GetParam();
    const Vector3 at = Avatar().GetTransform().Position();
    Velmor::GameObject& target = world.GetScene().CreateObject("Target");
    target.GetTransform().SetPosition(at + row.target);
    PointAt(&target);
    // Called directly with no frame in between, so neither the avatar nor the target has moved
    // since their positions were read.
    Tutorial().RotatePointer();
    Velmor::Transform& arrow = Tutorial().Pointer()->GetTransform();
    const Vector3 offset = arrow.Position() - at;
    EXPECT_NEAR(offset.x, row.expected.x, 1e-4f);
    EXPECT_NEAR(offset.y, row.expected.y, 1e-4f);
    EXPECT_NEAR(offset.z, row.expected.z, 1e-4f);
    // A direction has length one, so a single component near 1 or -1 settles it. Every row puts
    // its target along +x, hence the level arrow must face x = 1.
    const Vector3 forward = arrow.Forward();
    if (row.overTarget) {
        EXPECT_NEAR(forward.y, -1.0f, 1e-4f) << "points straight down";
    } else {
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "faces the target, level";
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    }
}

// Height counts when near is told from far: (4, 6, 0) is about 7.21 away and gets the level arrow
// at height 1, while (4, -0.3, 0) is about 4.01 away and gets the one at height 5 that points
// down.
INSTANTIATE_TEST_SUITE_P(
    Pointer, PointerGeometryTest,
    ::testing::Values(PointerRow{"Far", {10, 0, 0}, {3.2f, 1, 0}, false},
                      PointerRow{"Near", {4, 0, 0}, {3.2f, 5, 0}, true},
                      PointerRow{
                          "HighAboveCountsOnlyInTheDistance", {4, 6, 0}, {3.2f, 1, 0}, false},
                      PointerRow{"JustBelowIsNear", {4, -0.3f, 0}, {3.2f, 5, 0}, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CleaningTest, WithoutATargetOrDirectionThePointerParksOrStays) {
    Launch();
    Velmor::Transform& arrow = Tutorial().Pointer()->GetTransform();
    PointAt(nullptr);
    Tutorial().RotatePointer();
    EXPECT_EQ(arrow.Position(), TutorialSystem::kParkingPosition);

    // Standing exactly on the target gives no direction: the arrow keeps its place.
    Velmor::GameObject& target = world.GetScene().CreateObject("Target");
    target.GetTransform().SetPosition(Avatar().GetTransform().Position() + Vector3{0, 2, 0});
    // A place set by hand and compared exactly afterwards, so that a write by RotatePointer shows
    // up.
    arrow.SetPosition(Vector3{1, 2, 3});
    PointAt(&target);
    Tutorial().RotatePointer();
    EXPECT_EQ(arrow.Position(), (Vector3{1, 2, 3}));
}

// Frames last a sixtieth of a second here, so the pulse interval of 0.1 s is six frames. Pieces 0
// to 16 are used up in order, each for one purpose.
TEST_F(CleaningTest, APieceIsSuckedOnceAndOnlyTheAvatarsCleanerPulsesOncePerTenthOfASecond) {
    Launch();
    TrashParentComponent& set = TrashRoom1();
    std::vector<Velmor::GameObject*> pieces = Pieces(set);
    ASSERT_EQ(pieces.size(), 30u);
    // A bare object is enough for a worker: all that matters is that it is not the avatar's relay.
    Velmor::GameObject& worker = world.GetScene().CreateObject("WorkerCleaner");
    const std::uint64_t before = Pulses();
    const int tweens = static_cast<int>(world.Tweens().Count());

    Trash().SuckTrash(AvatarCleanerRelay(), *pieces[0]);
    // The same piece again, from another cleaner: a piece already on its way must not be given a
    // second pair of tweens.
    Trash().SuckTrash(worker, *pieces[0]);
    EXPECT_EQ(static_cast<int>(world.Tweens().Count()), tweens + 2) << "one move and one scale";
    // Pieces 1 to 9, which with piece 0 make ten in the same frame.
    for (int k = 1; k < 10; ++k)
        Trash().SuckTrash(AvatarCleanerRelay(), *pieces[k]);
    Frames(3);  // 0.05 s
    EXPECT_EQ(Pulses(), before + 1) << "ten pieces within 0.05 s give one pulse";
    for (int k = 10; k < 15; ++k)
        Trash().SuckTrash(worker, *pieces[k]);
    // Nine frames, 0.15 s, have now passed since the first pulse. The interval is over, so the
    // worker's next piece would pulse if workers could; only then does the avatar take one.
    Frames(6);
    Trash().SuckTrash(worker, *pieces[15]);
    EXPECT_EQ(Pulses(), before + 1) << "the worker's cleaner never pulses";
    Trash().SuckTrash(AvatarCleanerRelay(), *pieces[16]);
    EXPECT_EQ(Pulses(), before + 2) << "after 0.1 s the avatar's cleaner pulses again";
    // About 0.67 s, longer than the 0.5 s flight, so even the last piece has arrived and been
    // destroyed.
    Frames(40);
    EXPECT_EQ(static_cast<int>(Pieces(set).size()), 30 - 17) << "sucked pieces are destroyed";
}

// What the player sees: dust streams into the nozzle as a piece is taken, the
// piece flies there shrinking, and the cleaner's body jolts as each goes in,
// settling back to its own size however quickly pieces follow.
TEST_F(CleaningTest, PiecesFlyShrinkingIntoTheNozzleWhichDrawsDustAndJolts) {
    Launch();
    VacuumCleanerComponent& cleaner = *Avatar().VacuumCleaner();
    // The avatar's cleaner is put away until it is taken from the storeroom, so it is switched on
    // by hand here.
    cleaner.GetGameObject().SetActive(true);
    ASSERT_NE(cleaner.Body(), nullptr);
    auto* dust = cleaner.SuctionPoint()->GetComponent<Velmor::ParticleEmitter>();
    ASSERT_NE(dust, nullptr);
    Velmor::Transform& body = cleaner.Body()->GetTransform();
    // Read before any piece is taken, since a jolt changes this scale.
    const Vector3 rest = body.LocalScale();
    std::vector<Velmor::GameObject*> pieces = Pieces(TrashRoom1());
    const Vector3 nozzle = cleaner.SuctionPoint()->GetTransform().Position();
    // The piece is destroyed when it arrives. The Ref then turns false, where the raw pointer in
    // the list would dangle.
    Velmor::Ref<Velmor::GameObject> first(pieces[0]);
    const float away = Velmor::Distance(pieces[0]->GetTransform().Position(), nozzle);

    for (int k = 0; k < 3; ++k)
        Trash().SuckTrash(AvatarCleanerRelay(), *pieces[k]);
    EXPECT_FALSE(dust->Particles().empty()) << "dust drawn into the nozzle";
    Frames(27);  // 0.45 s of the 0.5 s flight
    ASSERT_TRUE(first);
    EXPECT_LT(Velmor::Distance(first->GetTransform().Position(), nozzle), 0.2f * away);
    EXPECT_LT(first->GetTransform().LocalScale().x, 0.2f);
    // The first pieces arrive about three frames into this loop. The jolt is brief, so the scale
    // is sampled on every frame and the largest value kept.
    float widest = rest.x;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        widest = std::max(widest, body.LocalScale().x);
    }
    EXPECT_FALSE(first) << "gone into the nozzle";
    EXPECT_GT(widest, rest.x * 1.1f) << "the body jolts as pieces go in";
    // Compared exactly: three pieces arrive together, and overlapping jolts must not leave the
    // body a little larger each time.
    EXPECT_EQ(body.LocalScale(), rest) << "and settles back to its own size";
}

TEST_F(CleaningTest, TheDirtFadesAtFewPiecesAndTheEmptyRoomIsFreedAndPointsToTheStoreroom) {
    Open();
    LivingRoom& room = Room(Quorvel::kFirstRoomId);
    // The room is marked as taken and its icon shown first, otherwise the checks that cleaning
    // resets both would prove nothing.
    room.SetRoomState(true);
    room.TrashIcon()->SetActive(true);
    TrashParentComponent& set = TrashRoom1();
    const Velmor::Ref<TrashParentComponent> cleaned(&set);
    const Velmor::Ref<Velmor::GameObject> lastDirt(set.VFXS()[1].Get());
    std::vector<Velmor::GameObject*> pieces = Pieces(set);
    // Destroys pieces without the cleaner, then runs two frames so that the destruction takes
    // effect and the set notices its new count.
    auto remove = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            world.GetScene().Destroy(*pieces[k]);
        Frames(2);
    };
    remove(0, 4);
    EXPECT_TRUE(set.VFXS()[0]->ActiveSelf()) << "26 pieces left";
    remove(4, 5);
    EXPECT_FALSE(set.VFXS()[0]->ActiveSelf()) << "25 pieces left";
    EXPECT_TRUE(set.VFXS()[1]->ActiveSelf());
    EXPECT_TRUE(room.GetRoomState());
    // Read only now, so that guests asked for during the opening do not count.
    const int spawnsBefore = spawnSignals;
    remove(5, 30);
    EXPECT_FALSE(cleaned) << "a cleaned set is destroyed: every trashing copies a new one";
    EXPECT_FALSE(lastDirt);
    EXPECT_FALSE(room.GetRoomState()) << "free for the next guest";
    EXPECT_FALSE(room.TrashIcon()->ActiveSelf());
    EXPECT_TRUE(Trash().FirstRoomClean());
    EXPECT_EQ(pointer.back(), "Storeroom");
    EXPECT_EQ(spawnSignals, spawnsBefore + 1) << "the tutorial asks for the next guest";
}

TEST_F(CleaningTest, TheStoreroomServesTheTutorialOnlyWhileThePointerShowsIt) {
    Launch();
    PointAt(&Room(Quorvel::kFirstRoomId).GetGameObject());
    EnterStoreroom();
    EXPECT_FALSE(Cleaning()) << "refused while the pointer shows the room; it shows "
                             << (Tutorial().CurrentTarget() ? Tutorial().CurrentTarget()->Name()
                                                            : "none");

    PointAt(&Storeroom());
    EnterStoreroom();
    EXPECT_TRUE(Cleaning());
    EXPECT_TRUE(Avatar().VacuumCleaner()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Object("Hotel/Hall/Storeroom/VacuumCleaner").ActiveSelf());

    // Shown again by hand, so the second visit does not depend on where the first one left the
    // pointer. The storeroom works as a switch: one visit takes the cleaner, the next returns it.
    PointAt(&Storeroom());
    EnterStoreroom();
    EXPECT_FALSE(Cleaning()) << "put back";
    EXPECT_FALSE(Quorvel::Bootstrap::PlayerData()->TutorialIsCompleted)
        << "no room has been cleaned in this launch";
    const auto events = world.GetPlatform().AnalyticsRecorder()->Names();
    EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_completed"), 0);
}

// The storeroom hands the cleaner over only once the ingot phase is over
// ("StackDone" exactly 1); the pointer is left out by a finished tutorial.
struct StackDoneRow {
    // The value is used only when stored is true; otherwise the key is deleted, which tests a
    // missing key apart from a stored zero.
    const char* name;
    bool stored;
    int value;
    bool serves;
};
void PrintTo(const StackDoneRow& row, std::ostream* out) {
    *out << row.name;
}

class StoreroomStackDoneTest : public CleaningTest,
                               public ::testing::WithParamInterface<StackDoneRow> {
protected:
    // Replaces the base state with a finished tutorial, so that the key alone decides.
    void SetUp() override { Prepare(0, false, false, /*tutorialDone=*/true); }
};

TEST_P(StoreroomStackDoneTest, ServesOnlyOnceTheIngotPhaseIsOver) {
    const StackDoneRow& row = GetParam();
    Launch();
    // Changed after the launch, so the visit has to go by the store's present value.
    if (row.stored)
        store.SetInt(Quorvel::kStackDoneKey, row.value);
    else
        store.DeleteKey(Quorvel::kStackDoneKey);
    const std::uint64_t pulses = Pulses();
    EnterStoreroom();
    EXPECT_EQ(Cleaning(), row.serves);
    EXPECT_EQ(Avatar().VacuumCleaner()->GetGameObject().ActiveSelf(), row.serves);
    EXPECT_EQ(Object("Hotel/Hall/Storeroom/VacuumCleaner").ActiveSelf(), !row.serves);
    EXPECT_EQ(Pulses() > pulses, row.serves);
}

// The row with 2 shows that the key is compared with exactly 1 and not merely tested for being
// set.
INSTANTIATE_TEST_SUITE_P(Storeroom, StoreroomStackDoneTest,
                         ::testing::Values(StackDoneRow{"Missing", false, 0, false},
                                           StackDoneRow{"Zero", true, 0, false},
                                           StackDoneRow{"Two", true, 2, false},
                                           StackDoneRow{"One", true, 1, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The signal switches the cleaner like the storeroom but drops nothing: the
// carried guest stays carried, and the storeroom need not be shown or open.
TEST_F(CleaningTest, HideVacuumCleanerSignalSwitchesTheCleanerAndDropsNothing) {
    Prepare(0, false, false, /*tutorialDone=*/true);
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 20.0f));
    GuestComponent* guest = Queue()[0];
    Touch(*guest);
    ASSERT_TRUE(guest->IsCollected());
    // With this value a visit to the storeroom would be refused, so whatever happens next is the
    // signal's doing.
    store.SetInt(Quorvel::kStackDoneKey, 0);
    const std::uint64_t pulses = Pulses();
    // This position moves on by one for each guest dropped, so an unchanged value shows that no
    // drop took place.
    const float nextDrop =
        Quorvel::Bootstrap::GetSystem<TrashCleanerStateSystem>().ZGuestPosition();
    Velmor::GameObject& stand = Object("Hotel/Hall/Storeroom/VacuumCleaner");
    auto& signal = Velmor::SignalBus::Get<Quorvel::HideVacuumCleanerSignal>();

    signal.Dispatch();
    EXPECT_TRUE(Cleaning());
    EXPECT_TRUE(Avatar().VacuumCleaner()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(stand.ActiveSelf());
    EXPECT_EQ(Pulses(), pulses + 1) << "taking the cleaner pulses";
    EXPECT_EQ(Carried(), 1) << "nothing is dropped";
    EXPECT_TRUE(guest->IsCollected());
    EXPECT_EQ(Quorvel::Bootstrap::GameData()->Guests.size(), 1u);
    EXPECT_FLOAT_EQ(Quorvel::Bootstrap::GetSystem<TrashCleanerStateSystem>().ZGuestPosition(),
                    nextDrop);

    signal.Dispatch();
    EXPECT_FALSE(Cleaning());
    EXPECT_FALSE(Avatar().VacuumCleaner()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(stand.ActiveSelf());
    EXPECT_EQ(Pulses(), pulses + 1) << "putting it back does not pulse";
    EXPECT_EQ(Carried(), 1);
}

TEST_F(CleaningTest, AfterTheTutorialACleanedRoomSendsNoPointerAndNoGuest) {
    Open();
    Quorvel::Bootstrap::PlayerData()->TutorialIsCompleted = true;
    const std::size_t targets = pointer.size();
    const int spawns = spawnSignals;
    // Cleans the room directly, with no trash in it and no frame run, so the counts above can
    // change only through this call.
    Trash().CleanRoom(Room(Quorvel::kFirstRoomId));
    EXPECT_EQ(pointer.size(), targets);
    EXPECT_EQ(spawnSignals, spawns);
    EXPECT_FALSE(Room(Quorvel::kFirstRoomId).GetRoomState());
}

// Three guests are the most the avatar may carry here, which shows that the whole stack is dropped
// and not just its top.
TEST_F(CleaningTest, TheStoreroomDropsEveryCarriedGuestAndTheDishAndHandsTheCleaner) {
    // Past the tutorial, so the queue keeps coming.
    Prepare(0, false, false, /*tutorialDone=*/true, /*stackMaximum=*/3);
    Open();
    std::vector<Velmor::Ref<GuestComponent>> carried;
    for (int k = 0; k < 3; ++k) {
        // After each pickup the queue moves up, so the test waits for it to settle before touching
        // the new front guest.
        ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 20.0f)) << k;
        GuestComponent* guest = Queue()[0];
        Touch(*guest);
        ASSERT_TRUE(guest->IsCollected()) << k;
        carried.emplace_back(guest);
    }
    Velmor::GameObject& dish = world.GetScene().CreateObject("Dish");
    Avatar().SetCurrentFood(Velmor::Ref<Velmor::GameObject>(&dish));
    Velmor::Ref<Velmor::GameObject> dishRef(&dish);
    const std::uint64_t pulses = Pulses();
    const float k0 = Quorvel::Bootstrap::GetSystem<TrashCleanerStateSystem>().ZGuestPosition();
    PointAt(&Storeroom());
    EnterStoreroom();
    EXPECT_EQ(Carried(), 0);
    EXPECT_TRUE(Quorvel::Bootstrap::GameData()->Guests.empty());
    EXPECT_EQ(store.GetInt(Quorvel::kStackCountKey), 0);
    for (const auto& guest : carried) {
        ASSERT_TRUE(guest);
        EXPECT_FALSE(guest->IsCollected());
        EXPECT_FALSE(guest->IsInactive()) << "it can be picked up again";
    }
    // Three guests dropped, one step each, so they do not land on the same spot.
    EXPECT_FLOAT_EQ(Quorvel::Bootstrap::GetSystem<TrashCleanerStateSystem>().ZGuestPosition(),
                    k0 + 3.0f);
    EXPECT_FALSE(dishRef) << "the dish is thrown away";
    EXPECT_TRUE(Cleaning());
    EXPECT_GE(Pulses(), pulses + 1);
}

TEST_F(CleaningTest, TheTwoSuitesTakeTheirTrashTurnedAtTheirOwnSpot) {
    Launch();
    struct Row {
        const char* id;
        Vector3 local;
        float yaw;
    };
    for (const Row& row : {Row{"ROOM_1", TrashCollectingSystem::kTrashPosition, 0.0f},
                           Row{"ROOM_12", TrashCollectingSystem::kSuiteTrashPosition, 90.0f}}) {
        LivingRoom& room = Room(row.id);
        Trash().SetNewTrashInRoom(room);
        // Passing true includes inactive objects in the search.
        auto* set = room.GetGameObject().GetComponentInChildren<TrashParentComponent>(true);
        ASSERT_NE(set, nullptr) << row.id;
        const Velmor::Transform& t = set->GetTransform();
        EXPECT_EQ(t.Parent(), &room.GetTransform()) << row.id;
        EXPECT_NEAR((t.LocalPosition() - row.local).x, 0.0f, 1e-4f) << row.id;
        EXPECT_NEAR((t.LocalPosition() - row.local).y, 0.0f, 1e-4f) << row.id;
        EXPECT_NEAR((t.LocalPosition() - row.local).z, 0.0f, 1e-4f) << row.id;
        EXPECT_NEAR(t.LocalEulerAngles().y, row.yaw, 1e-3f) << row.id;
    }
    // The ID and the object's name differ for this room, and it is the name that selects the
    // suite's position and its turn of 90 degrees.
    EXPECT_EQ(Room("ROOM_12").GetGameObject().Name(), "Room_22") << "told by the object's name";
}

// Two guests before the first storeroom visit (a relaunch with a trashed
// room): settling the second must not take the storeroom away from the
// pointer, or the tutorial could never go on.
TEST_F(CleaningTest, SettlingWhileThePointerShowsTheStoreroomKeepsIt) {
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 20.0f));
    // Set by hand to reproduce the state after a relaunch; both the pickup and the settling below
    // must leave it alone.
    PointAt(&Storeroom());
    GuestComponent* guest = Queue()[0];
    Touch(*guest);
    ASSERT_TRUE(guest->IsCollected());
    EXPECT_EQ(Tutorial().CurrentTarget(), &Storeroom()) << "the first pickup leaves it";
    WalkTo(0, 4);
    Walk(RouteTo("Room_1"));
    ASSERT_TRUE(guest->IsInactive()) << "settled";
    EXPECT_EQ(Tutorial().CurrentTarget(), &Storeroom()) << "settling leaves it";
    WalkTo(8.3f, 6.5f);
    WalkTo(0, 4);
    EnterStoreroom();
    EXPECT_TRUE(Cleaning()) << "the storeroom still serves";
}

}  // namespace
}  // namespace Bellhop::Testing
