/*
 * Checks the hotel scene as a player meets it: starting state, prices, door lamps, purchases,
 * walls, guest paths and the names of its assets. The fixture tests load the scene over a store of
 * their own, move the avatar with the stick where play is needed, and read the outcome from store
 * keys and scene objects. A test that needs a later stage of play writes the store before Launch,
 * because the scene takes its progress from there. The fixture also turns any error the world
 * reports into a failure at teardown. The last test runs the program as a separate process
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/HallRoomComponent.h"
#include "economy/LivingRoom.h"
#include "economy/MoneyStackComponent.h"
#include "economy/PartToUnlock.h"
#include "economy/RoomLamp.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/WorldLabel.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/signals/HotelPartOpenSignal.h"
#include "player/PlayerComponent.h"
#include "tests/app/BellhopProcess.h"
#include "tests/content/HotelFixture.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Bellhop::Testing {
namespace {

TEST_F(HotelSceneTest, ANewHotelOpensWithThePileTheHallAndEveryRoomForSale) {
    Launch();

    // The store starts empty, so these values are what the launch itself gives a new player.
    EXPECT_EQ(store.GetInt(Quorvel::kStackDoneKey), Quorvel::kStackUntouched);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(store.GetInt(Quorvel::kStackMaximumKey), 1);

    auto* pile = world.GetScene().Find<MoneyStackComponent>();
    ASSERT_NE(pile, nullptr);
    const auto* hall = world.GetScene().Find<HallRoomComponent>();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetPrice(), 40) << "the hall costs 40 ingots";
    const auto* hallPrice =
        Object("Hotel/Hall/HallBuyPoint/TweenPoint").GetComponent<Velmor::WorldLabel>();
    ASSERT_NE(hallPrice, nullptr);
    EXPECT_EQ(hallPrice->GetText(), "40") << "the hall's label shows its price";
    // 40 for the hall and 10 for ROOM_1 make 50 packs. Changing either price means changing the
    // pile too, or the player ends the ingot phase with ingots left over or too few to go on.
    EXPECT_EQ(static_cast<int>(pile->MoneyPacks().size()),
              hall->GetPrice() + Room(Quorvel::kFirstRoomId).Price())
        << "the pile pays exactly for the hall and the first room";
    Velmor::GameObject& cleaner = Object("Hotel/Hall/Storeroom/VacuumCleaner");
    EXPECT_FALSE(cleaner.ActiveSelf()) << "the vacuum cleaner comes with the hall";
    const Vector3 cleanerAt = cleaner.GetTransform().Position();
    // These bounds are the storeroom's floor. The first-session test walks to (5.5, 8.3), inside
    // them, to take the cleaner.
    EXPECT_TRUE(cleanerAt.x > 4.2f && cleanerAt.x < 6.8f && cleanerAt.z > 7.2f &&
                cleanerAt.z < 9.7f)
        << "the vacuum cleaner stands in the storeroom, not at (" << cleanerAt.x << ", "
        << cleanerAt.z << ")";

    // Only the rooms around the hall are out; every room is for sale until bought.
    std::set<std::string> active;
    // Without the true argument FindAll leaves out inactive objects, so rooms under a closed
    // part's Content do not appear here.
    for (LivingRoom* room : world.GetScene().FindAll<LivingRoom>()) {
        active.insert(room->ID());
        // GetRoomState is true for a room that takes no guest, and false for a free one.
        EXPECT_TRUE(room->GetRoomState()) << room->ID() << " must be closed to guests until bought";
        EXPECT_TRUE(room->Lock()->ActiveInHierarchy()) << room->ID() << " shows its lock and price";
        EXPECT_FALSE(room->RoomProps()->ActiveSelf())
            << room->ID() << " is unfurnished until bought";
        EXPECT_FALSE(room->OpenedOnStart()) << room->ID();
    }
    EXPECT_EQ(active, (std::set<std::string>{"ROOM_1", "ROOM_2", "ROOM_3", "ROOM_4"}));
    EXPECT_FALSE(Object("Hotel/Parts/Part0/Content").ActiveSelf());
    EXPECT_FALSE(Object("Hotel/Parts/Part1/Content").ActiveSelf());
    EXPECT_TRUE(Object("Hotel/Parts/Part0/Closed").ActiveSelf());
}

// Every room the hotel holds, with its key, price and hotel part (-1: around the hall).
struct RoomRow {
    // The id is also the store key of a bought room. It need not match the object's number:
    // ROOM_12 is the object Room_22, so look rooms up by id and routes by object name.
    const char* id;
    const char* object;
    int price;
    int part;
};

TEST_F(HotelSceneTest, TheBellhopStartsFacingTheCamera) {
    Launch();
    const Velmor::Camera* camera = Velmor::Camera::Main(world.GetScene());
    ASSERT_NE(camera, nullptr);
    // Points from the avatar to the camera; only x and z are used below, so the camera's height
    // does not count against the facing.
    const Vector3 toCamera = camera->GetTransform().Position() - AvatarAt();
    const Vector3 facing = Avatar().GetTransform().Forward();
    // The dot product over both lengths gives the cosine of the angle on the ground. 1 is straight
    // at the camera, and the limit of 0.98 allows about 11 degrees to either side.
    const float cosine = (facing.x * toCamera.x + facing.z * toCamera.z) /
                         (std::hypot(facing.x, facing.z) * std::hypot(toCamera.x, toCamera.z));
    EXPECT_GT(cosine, 0.98f) << "the bellhop turns its back on the player";
}

// The lamp by each door tells a free, a trashed and a closed room apart at a glance.
TEST_F(HotelSceneTest, EveryGuestRoomsLampShowsWhetherItIsFreeOrTrashed) {
    Launch();
    auto rooms = world.GetScene().FindAll<LivingRoom>();
    // Without this an empty list would skip the loop unnoticed, and rooms.front() below would be
    // undefined.
    ASSERT_FALSE(rooms.empty());
    for (LivingRoom* room : rooms) {
        ASSERT_NE(room->GetGameObject().GetComponent<RoomLamp>(), nullptr) << room->ID();
        auto* lamp = room->GetGameObject().GetComponent<Velmor::MeshRenderer>();
        ASSERT_NE(lamp, nullptr) << room->ID();
        EXPECT_EQ(lamp->ModelName(), "DoorLamp") << room->ID();
        ASSERT_EQ(RoomLamp::LookOf(*room), RoomLamp::Look::Closed) << room->ID() << " is for sale";
    }
    LivingRoom& room = *rooms.front();
    auto& lamp = *room.GetGameObject().GetComponent<Velmor::MeshRenderer>();
    // A copy, taken while the lamp still shows a room for sale, to compare the two later colours
    // with.
    Velmor::Color closed = lamp.GetColor();
    // Sets the state directly instead of buying the room, so the lamp is tested apart from money
    // and walking.
    room.SetRoomState(false);
    // The look follows from the room at once, but the colour is read only after a frame in which
    // the lamp can take it over.
    Frames(1);
    EXPECT_EQ(RoomLamp::LookOf(room), RoomLamp::Look::Free);
    EXPECT_NE(lamp.GetColor(), closed);
    EXPECT_GT(lamp.GetColor().y, lamp.GetColor().x) << "free reads green";

    // As a leaving guest leaves it: closed again, with the trash icon shown.
    room.SetRoomState(true);
    ASSERT_NE(room.TrashIcon(), nullptr);
    // A room for sale and a trashed one are both closed, so the icon is what turns the look from
    // Closed to Trashed.
    room.TrashIcon()->SetActive(true);
    Frames(1);
    EXPECT_EQ(RoomLamp::LookOf(room), RoomLamp::Look::Trashed);
    EXPECT_NE(lamp.GetColor(), closed);
    EXPECT_GT(lamp.GetColor().x, lamp.GetColor().y) << "trashed reads red";
}

TEST_F(HotelSceneTest, RoomsArePricedToGrowAndTheSecondPartHoldsTheTwoNamedSuites) {
    Launch();
    // Prices rise from row to row. A room added to the scene or repriced there needs its row here
    // as well.
    const std::vector<RoomRow> expected = {
        {"ROOM_1", "Room_1", 10, -1},    {"ROOM_2", "Room_2", 60, -1},
        {"ROOM_3", "Room_3", 100, -1},   {"ROOM_4", "Room_4", 140, -1},
        {"ROOM_5", "Room_5", 200, 0},    {"ROOM_6", "Room_6", 250, 0},
        {"ROOM_7", "Room_7", 300, 0},    {"ROOM_8", "Room_8", 350, 0},
        {"ROOM_9", "Room_9", 450, 1},    {"ROOM_10", "Room_10", 550, 1},
        {"ROOM_11", "Room_11", 650, 1},  {"ROOM_12", "Room_22", 800, 1},
        {"ROOM_13", "Room_23", 1000, 1},
    };
    // The index in this list is the part number used in the table.
    std::vector<PartToUnlock*> parts = {Object("Hotel/Parts/Part0").GetComponent<PartToUnlock>(),
                                        Object("Hotel/Parts/Part1").GetComponent<PartToUnlock>()};
    for (const RoomRow& row : expected) {
        SCOPED_TRACE(row.id);
        // Room also searches inactive objects, so the rooms of both closed parts are checked
        // without opening them.
        LivingRoom& room = Room(row.id);
        EXPECT_EQ(room.GetGameObject().Name(), row.object);
        EXPECT_EQ(room.Price(), row.price);
        const auto* price = room.Lock()->GetComponent<Velmor::WorldLabel>();
        ASSERT_NE(price, nullptr) << "the lock shows the price";
        EXPECT_EQ(price->GetText(), std::to_string(row.price));
        // Stays -1 for a room neither part lists, as with ROOM_1. ROOM_9 is found in the second
        // list and gives 1.
        int part = -1;
        for (int i = 0; i < 2; ++i) {
            for (const auto& listed : parts[static_cast<size_t>(i)]->LivingRooms()) {
                // Compares addresses, so a part must list this very room and not merely one with
                // an equal id.
                if (listed.Get() == &room)
                    part = i;
            }
        }
        EXPECT_EQ(part, row.part);
        // Trash and guests are placed in room-local coordinates that assume it.
        EXPECT_EQ(room.GetTransform().Rotation(), Velmor::kIdentityRotation)
            << "rooms are never turned";
        EXPECT_FALSE(room.GuestEntertainments().empty());
    }
    // Counts inactive rooms too, which catches a room that is in the scene but has no row in the
    // table.
    EXPECT_EQ(world.GetScene().FindAll<LivingRoom>(true).size(), expected.size());
}

TEST_F(HotelSceneTest,
       TheAvatarCollectsThePilePaysTheHallAndTheFirstRoomThenBuysARoomWithTheWallet) {
    Launch();

    // The walk ends within 0.6 of the point, which is already close enough to touch the pile.
    WalkTo(-0.5f, 3.6f, 0.6f);
    EXPECT_EQ(store.GetInt(Quorvel::kStackDoneKey), Quorvel::kStackCarried)
        << "touching the pile starts the ingot phase";
    // The ingots are credited over a number of frames, so the test waits for the full 50 before it
    // looks at the avatar.
    ASSERT_TRUE(RunUntil([&] { return Money() == 50; }, 3.0f))
        << "every ingot of the pile is credited";
    Velmor::GameObject* marker = Avatar().MoneyStack();
    ASSERT_NE(marker, nullptr);
    // Each carried ingot is a child of the marker, so the child count is the number still on the
    // avatar.
    EXPECT_EQ(marker->GetTransform().ChildCount(), 50) << "the ingots ride on the avatar";

    WalkTo(5.0f, 3.4f, 0.6f);
    // 50 collected less 40 for the hall leaves 10, exactly the price of the first room.
    ASSERT_TRUE(RunUntil([&] { return Money() == 10; }, 3.0f)) << "the hall takes 40 ingots";
    EXPECT_EQ(store.GetInt(Quorvel::kFirstOpenKey), 1);
    EXPECT_FALSE(Object("Hotel/Hall/HallBuyPoint").ActiveSelf())
        << "the hall's buy point goes once paid";
    EXPECT_TRUE(Object("Hotel/Hall/Storeroom/VacuumCleaner").ActiveSelf())
        << "the vacuum cleaner appears";
    EXPECT_EQ(Object("Hotel/Hall/Walls/WallN0").GetComponent<Velmor::MeshRenderer>()->Material(),
              "WallHall");
    // Paying for the hall must not yet hand over the room.
    EXPECT_FALSE(store.HasKey(Quorvel::kFirstRoomId));

    Frames(70);  // the payment's closing pause
    Walk(RouteTo("Room_1"));
    ASSERT_TRUE(RunUntil(
        [&] { return store.GetInt(Quorvel::kStackDoneKey) == Quorvel::kStackFinished; }, 3.0f))
        << "the last ingots pay the first room and end the ingot phase";
    // Waited for separately, because the phase may be marked finished before the last ingot has
    // left the balance.
    ASSERT_TRUE(RunUntil([&] { return Money() == 0; }, 2.0f));
    EXPECT_EQ(store.GetString(Quorvel::kFirstRoomId), Quorvel::kFirstRoomId);
    EXPECT_TRUE(IsOwnedLook(Room(Quorvel::kFirstRoomId)));
    EXPECT_FALSE(Room(Quorvel::kFirstRoomId).GetRoomState())
        << "the first room is free for its guest";

    // Guests come later: the test pays the guests' money in.
    store.SetInt("Money", 100);
    // The avatar stands inside Room_1, so it must come out through the doorway before it heads for
    // Room_2.
    WalkTo(8.3f, 6.5f);
    Walk(RouteTo("Room_2"));
    EXPECT_EQ(store.GetString("ROOM_2"), "ROOM_2");
    // 100 paid in less 60 leaves 40.
    EXPECT_EQ(Money(), 40) << "ROOM_2 costs 60";
    // Two rooms are owned by now but the count is 1: the first room, paid with ingots, is not
    // counted.
    EXPECT_EQ(store.GetInt(Quorvel::kRoomsCountKey), 1);
    EXPECT_TRUE(store.HasKey("saveKey")) << "a wallet purchase saves the progress";
    EXPECT_TRUE(IsOwnedLook(Room("ROOM_2")));
}

TEST_F(HotelSceneTest,
       TheThirdAndSeventhPurchasesOpenThePartsWhoseRoomsCanBeReachedAndARelaunchKeepsThem) {
    // A hotel past its ingot phase, with money from guests.
    store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackFinished);
    store.SetInt(Quorvel::kFirstOpenKey, 1);
    store.SetString(Quorvel::kFirstRoomId, Quorvel::kFirstRoomId);
    store.SetInt("Money", 5000);
    Launch();
    EXPECT_FALSE(world.GetScene().FindObject("MoneyPile")->ActiveSelf());
    EXPECT_TRUE(IsOwnedLook(Room(Quorvel::kFirstRoomId)));

    // Two purchases, one short of the three that open the first part. ROOM_1 was owned from the
    // start and does not count.
    for (const char* room : {"Room_2", "Room_3"})
        Visit(room);
    EXPECT_FALSE(store.HasKey("PART_0"));
    Visit("Room_4");
    EXPECT_EQ(store.GetInt("PART_0"), 1) << "the third room bought opens the first part";
    EXPECT_EQ(store.GetInt(Quorvel::kStackMaximumKey), 3);
    EXPECT_TRUE(Object("Hotel/Parts/Part0/Content").ActiveSelf());
    EXPECT_FALSE(Object("Hotel/Parts/Part0/Closed").ActiveSelf());
    Walk({{0, 12}, {0, 28.5f}});
    // PushToward accepts being stopped, where WalkTo would record a failure. The avatar must end
    // short of z = 31.4, although the part around it is already open.
    EXPECT_LT(PushToward(0, 40, 2.0f).z, 31.4f) << "part 1 must stay closed until the 7th room";
    Walk({{0, 12}, {0, 4}});

    // Purchases four to six, so PART_1 must still be missing until Room_8 makes the seventh.
    for (const char* room : {"Room_5", "Room_6", "Room_7"})
        Visit(room);
    EXPECT_FALSE(store.HasKey("PART_1"));
    Visit("Room_8");
    EXPECT_EQ(store.GetInt("PART_1"), 1) << "the seventh room bought opens the second part";
    EXPECT_EQ(store.GetInt(Quorvel::kStackMaximumKey), 5);
    EXPECT_FALSE(Object("Hotel/Parts/Part0/Content/Part1Gate").ActiveSelf())
        << "the way to part 1 opens";
    // Both routes run through z = 34, beyond the line that held the avatar back earlier, so a gate
    // still in the way would fail the walk.
    for (const char* room : {"Room_9", "Room_22"})
        Visit(room);
    for (const char* id : {"ROOM_2", "ROOM_3", "ROOM_4", "ROOM_5", "ROOM_6", "ROOM_7", "ROOM_8",
                           "ROOM_9", "ROOM_12"}) {
        EXPECT_TRUE(store.HasKey(id)) << id << " was walked into with the money for it";
    }
    // The nine rooms cost 2650 together, leaving 2350. The exact balance shows that each was
    // charged once, though every visit goes in and out, and that ROOM_1 was not charged.
    EXPECT_EQ(Money(), 5000 - (60 + 100 + 140 + 200 + 250 + 300 + 350 + 450 + 800));

    // Loads the scene again over the same store, so whatever holds from here on was restored from
    // saved keys.
    Launch();
    EXPECT_TRUE(Object("Hotel/Parts/Part0/Content").ActiveSelf());
    EXPECT_TRUE(Object("Hotel/Parts/Part1/Content").ActiveSelf());
    EXPECT_EQ(store.GetInt(Quorvel::kStackMaximumKey), 5);
    for (const char* id : {"ROOM_1", "ROOM_4", "ROOM_8", "ROOM_12"}) {
        EXPECT_TRUE(IsOwnedLook(Room(id))) << id;
        EXPECT_FALSE(Room(id).GetRoomState()) << id << " is free for guests again after a relaunch";
    }
    // ROOM_13 lies in the second part but was never visited, so opening a part must not give its
    // rooms away.
    EXPECT_TRUE(Room("ROOM_13").GetRoomState()) << "an unbought room of an open part stays closed";
    EXPECT_TRUE(Room("ROOM_13").Lock()->ActiveInHierarchy());
}

TEST_F(HotelSceneTest, WallsTheDeskAndClosedPartsStopTheAvatar) {
    Launch();
    WalkTo(-4.5f, 3.0f);
    EXPECT_LT(PushToward(-4.5f, 9.0f, 2.0f).z, 6.0f)
        << "the avatar walked through the reception desk";
    // z = 2.5 lies between the doorways to Room_1 at 6.5 and Room_2 at -0.5, so this push meets
    // solid wall.
    WalkTo(8.3f, 2.5f);
    EXPECT_LT(PushToward(14.0f, 2.5f, 2.0f).x, 9.8f)
        << "the avatar walked through the hall's east wall";
    // The approach to z = 12 is open from the start; only the stretch beyond it is closed off.
    Walk({{0, 4}, {0, 12}});
    EXPECT_LT(PushToward(0, 25, 3.0f).z, 18.3f) << "the avatar walked into the closed part 0";
}

TEST_F(HotelSceneTest, GuestsCanWalkFromTheStreetToTheDeskAndFromEveryRoomToTheDeskAndOut) {
    Launch();
    auto& partOpen = Velmor::SignalBus::Get<Quorvel::HotelPartOpenSignal>();
    // Opens both parts by signal, as purchases would, so the paths to all rooms can be tested
    // without buying any.
    partOpen.Dispatch(0, true);
    partOpen.Dispatch(1, true);
    Frames(2);
    // Taken after the frames that follow the opening, so that the mesh includes both parts. The
    // build message is shown if there is none.
    const Velmor::NavMesh* mesh = navigation->Mesh();
    ASSERT_NE(mesh, nullptr) << navigation->LastBuild().message;

    const Vector3 queueHead = Object("Hotel/Hall/QueueHead").GetTransform().Position();
    const Vector3 desk = queueHead;
    const Vector3 exit = Object("Hotel/Grounds/Exit").GetTransform().Position();
    // The last of a full queue (12 rooms bought) is created 8 units behind its place.
    const Vector3 street = queueHead + Vector3{0, 0, -(12 * 1.2f + 8)};
    const auto reachable = [&](const Vector3& from, const Vector3& to) {
        const Velmor::NavPath path = mesh->FindPath(from, to);
        // A path that gets only part of the way does not count as reachable.
        return path.status == Velmor::NavPathStatus::Complete;
    };
    EXPECT_TRUE(reachable(street, queueHead)) << "new guests walk in from the street";
    EXPECT_TRUE(reachable(desk, exit)) << "paid guests walk out";
    for (const char* point :
         {"Hotel/ServiceWing/Kitchen/GuestsPoint", "Hotel/ServiceWing/Restroom/BuyZone"}) {
        EXPECT_TRUE(reachable(desk, Object(point).GetTransform().Position())) << point;
    }
    // Checks each room to the desk; with the desk-to-exit path above, that covers a guest's whole
    // way out.
    for (LivingRoom* room : world.GetScene().FindAll<LivingRoom>()) {
        ASSERT_NE(room->OutPoint(), nullptr) << room->ID();
        EXPECT_TRUE(reachable(room->OutPoint()->GetTransform().Position(), desk))
            << room->ID() << ": a leaving guest cannot reach the reception";
    }
    // The loop saw active rooms only, so this count proves that both parts were open and no room
    // was skipped.
    EXPECT_EQ(world.GetScene().FindAll<LivingRoom>().size(), 13u);
    // The negative case: a mesh that ignored walls would pass every check above.
    EXPECT_FALSE(reachable(desk, Object("Hotel/Gardens/TreeW").GetTransform().Position()))
        << "walls must cut the walkable mesh: the walled garden is reachable";
}

TEST_F(HotelSceneTest, EveryModelAndMaterialTheHotelNamesExists) {
    Launch();
    Velmor::ModelLibrary models;
    models.LoadFolder(Velmor::ModelLibrary::FolderIn(ContentFolder()));
    // Includes inactive objects, so props of unbought rooms and the contents of closed parts are
    // checked as well.
    for (Velmor::MeshRenderer* renderer : world.GetScene().FindAll<Velmor::MeshRenderer>(true)) {
        const std::string path = renderer->GetGameObject().Path();
        // An empty name means that none was chosen, so there is nothing to look up.
        if (!renderer->ModelName().empty()) {
            EXPECT_NE(models.Find(renderer->ModelName()), nullptr)
                << path << " names model " << renderer->ModelName();
        }
        if (!renderer->Material().empty()) {
            EXPECT_NE(models.FindMaterial(renderer->Material()), nullptr)
                << path << " names material " << renderer->Material();
        }
    }
    // Purchases change wall materials while the game runs, so a name may be needed that no
    // renderer in the freshly loaded scene uses.
    for (const char* material : {"WallRoom", "WallHall", "WallLocked"}) {
        EXPECT_NE(models.FindMaterial(material), nullptr) << "the purchase looks name " << material;
    }
}

TEST(HotelHeadlessRun, RunsTenSecondsWithoutALogLine) {
    // Gives the process a data folder of its own, so the run neither reads nor changes an existing
    // save.
    ScratchFolder data;
    const ProcessResult run =
        RunBellhopProcess({"--headless", "--frames", "600", "--scene", HotelFile().string(),
                           "--data-dir", data.Path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The error stream must be completely empty, so even a warning from a run that exits with 0
    // fails the test.
    EXPECT_EQ(run.err, "") << "the hotel logs while it runs";
}

}  // namespace
}  // namespace Bellhop::Testing
