#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "economy/LivingRoom.h"
#include "economy/RoomLamp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/WorldLabel.h"
#include "guests/GuestComponent.h"
#include "tests/content/HotelFixture.h"
#include "tests/economy/ColourVision.h"

namespace Bellhop::Testing {
namespace {

using Look = RoomLamp::Look;

constexpr std::array kLooks{Look::Free, Look::Occupied, Look::Trashed, Look::Closed};
constexpr std::array kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                              Vision::Tritanopia};

const char* NameOf(Look look) {
    switch (look) {
        case Look::Free:
            return "free";
        case Look::Occupied:
            return "occupied";
        case Look::Trashed:
            return "trashed";
        case Look::Closed:
            break;
    }
    return "locked";
}

const char* NameOf(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        case Vision::Normal:
            break;
    }
    return "normal";
}

// Below this CIEDE2000 difference two lamp colours do not read as two states:
// about 2 is the least difference seen between large patches side by side,
// and a lamp is small, lit and seen apart from the other lamps.
constexpr double kTellApart = 10.0;

// The simulation itself: the difference formula against published worked pairs
// (Sharma, Wu and Dalal 2005, pairs 1, 7 and 17), and greys, which every
// dichromat sees as they are.
TEST(ColourVisionTest, TheDifferenceFormulaAndTheSimulationHoldTheirKnownValues) {
    using ColourVision::DeltaE2000;
    EXPECT_NEAR(DeltaE2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}), 2.3669, 1e-4);
    EXPECT_NEAR(DeltaE2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
    for (Vision vision : kVisions) {
        for (float grey : {0.0f, 0.35f, 1.0f}) {
            const auto seen = ColourVision::Simulate({grey, grey, grey, 1.0f}, vision);
            for (double channel : seen)
                EXPECT_NEAR(channel, grey, 1e-3) << NameOf(vision) << " changes grey " << grey;
        }
    }
    // Red and green, the classic confusion: far apart to normal vision, close
    // without the red or the green cones.
    const Velmor::Color red{0.8f, 0.25f, 0.2f, 1.0f}, green{0.45f, 0.6f, 0.2f, 1.0f};
    EXPECT_GT(ColourVision::Difference(red, green, Vision::Normal), 30.0);
    EXPECT_LT(ColourVision::Difference(red, green, Vision::Deuteranopia), kTellApart);
}

class RoomLampTest : public HotelSceneTest {
protected:
    void SetColourSafe(bool on) { world.GetPlatform().GetSettings().colourSafe = on; }

    static RoomLamp& LampOf(LivingRoom& room) {
        return *room.GetGameObject().GetComponent<RoomLamp>();
    }
    static Velmor::GameObject& Child(LivingRoom& room, const std::string& name) {
        for (Velmor::Transform* child : room.GetTransform().Children()) {
            if (child->GetGameObject().Name() == name)
                return child->GetGameObject();
        }
        throw std::logic_error(room.ID() + " has no " + name);
    }
    static Velmor::WorldLabel& Sign(LivingRoom& room) {
        return *Child(room, "StateSign").GetComponent<Velmor::WorldLabel>();
    }
    static Velmor::MeshRenderer& Pattern(LivingRoom& room) {
        return *Child(room, "StatePattern").GetComponent<Velmor::MeshRenderer>();
    }

    // Puts `room` into `look` the way the game does: a guest staying, the
    // state flag, the trash icon.
    void Put(LivingRoom& room, Look look) {
        room.SetCurrentGuest(look == Look::Occupied ? _guest : nullptr);
        room.SetRoomState(look != Look::Free);
        room.TrashIcon()->SetActive(look == Look::Trashed);
        Frames(1);
        ASSERT_EQ(RoomLamp::LookOf(room), look);
    }

    Velmor::Ref<GuestComponent> _guest;
};

// Each state's icon and pattern differ from every other state's, the shapes
// exist, and the pause menu's toggle shows and hides them on the next frame in
// every room of the shipped hotel.
TEST_F(RoomLampTest, ColourSafeModeTellsTheStatesApartByIconAndPatternAndFollowsTheToggle) {
    Launch();
    auto rooms = world.GetScene().FindAll<LivingRoom>();
    ASSERT_FALSE(rooms.empty());
    for (LivingRoom* room : rooms) {
        EXPECT_FALSE(Child(*room, "StateSign").ActiveSelf()) << room->ID() << ": off by default";
        EXPECT_FALSE(Child(*room, "StatePattern").ActiveSelf()) << room->ID();
    }

    SetColourSafe(true);
    Frames(1);
    for (LivingRoom* room : rooms) {
        ASSERT_TRUE(Child(*room, "StateSign").ActiveSelf()) << room->ID() << " shows no sign";
        ASSERT_TRUE(Child(*room, "StatePattern").ActiveSelf()) << room->ID();
        EXPECT_EQ(Sign(*room).Icon(), LampOf(*room).IconOf(Look::Closed)) << room->ID();
        EXPECT_EQ(Pattern(*room).ModelName(), LampOf(*room).PatternOf(Look::Closed)) << room->ID();
    }

    _guest = &world.GetScene().CreateObject("StayingGuest").AddComponent<GuestComponent>();
    Velmor::ModelLibrary models;
    models.LoadFolder(Velmor::ModelLibrary::FolderIn(ContentFolder()));
    LivingRoom& room = *rooms.front();
    auto& lamp = *room.GetGameObject().GetComponent<Velmor::MeshRenderer>();
    std::set<std::string> icons, patterns;
    for (Look look : kLooks) {
        Put(room, look);
        const std::string& icon = Sign(room).Icon();
        const std::string& pattern = Pattern(room).ModelName();
        EXPECT_FALSE(icon.empty()) << NameOf(look);
        EXPECT_NE(models.Find(pattern), nullptr) << NameOf(look) << ": no model " << pattern;
        EXPECT_EQ(Pattern(room).GetColor(), lamp.GetColor())
            << NameOf(look) << ": mat tinted as the lamp";
        EXPECT_TRUE(icons.insert(icon).second) << NameOf(look) << " shares its icon " << icon;
        EXPECT_TRUE(patterns.insert(pattern).second)
            << NameOf(look) << " shares its pattern " << pattern;
    }

    SetColourSafe(false);
    Frames(1);
    EXPECT_FALSE(Child(room, "StateSign").ActiveSelf()) << "the toggle hides the sign at once";
    EXPECT_FALSE(Child(room, "StatePattern").ActiveSelf());
    EXPECT_EQ(lamp.GetColor(), LampOf(room).ColorOf(Look::Closed)) << "the lamp keeps its colours";
}

// The shipped lamp colours seen through the three dichromacies: which states
// the colour alone cannot tell apart. The list is pinned so a palette change
// updates it knowingly; colour-safe mode (above) tells every pair apart by
// icon and pattern, whatever the colours.
TEST_F(RoomLampTest, TheDefaultPaletteSeenWithoutEachConeTellsFreeFromOccupiedOnlyByShape) {
    Launch();
    LivingRoom& room = *world.GetScene().FindAll<LivingRoom>().front();
    const RoomLamp& lamp = LampOf(room);
    std::vector<std::string> confused;
    for (Vision vision : kVisions) {
        for (size_t i = 0; i < kLooks.size(); ++i) {
            for (size_t j = i + 1; j < kLooks.size(); ++j) {
                const double difference = ColourVision::Difference(lamp.ColorOf(kLooks[i]),
                                                                   lamp.ColorOf(kLooks[j]), vision);
                std::printf("%-12s %-8s / %-8s  dE2000 %5.1f\n", NameOf(vision), NameOf(kLooks[i]),
                            NameOf(kLooks[j]), difference);
                if (difference < kTellApart) {
                    confused.push_back(std::string(NameOf(vision)) + ": " + NameOf(kLooks[i]) +
                                       "/" + NameOf(kLooks[j]));
                }
            }
        }
    }
    const std::vector<std::string> expected{"protanopia: free/occupied",
                                            "deuteranopia: free/occupied"};
    EXPECT_EQ(confused, expected);
}

}  // namespace
}  // namespace Bellhop::Testing
