/*
 * Builds a small hotel economy in code, drives it by moving the avatar, and records what it
 * reports. A test calls BuildHotel, adds the pile, hall, rooms or parts it needs, and then calls
 * Launch, which links those zones to the systems and runs the first frames. After that the
 * movement helpers trigger pick-ups and payments, and results are read from the store, the
 * platform recorders and the signal logs kept here. RelaunchHotel goes back to the state after
 * BuildHotel, so the zones must be added and Launch called again.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "economy/GuestEntertainment.h"
#include "economy/HallRoomComponent.h"
#include "economy/HotelPartsUnlockingSystem.h"
#include "economy/LivingRoom.h"
#include "economy/MoneyStackComponent.h"
#include "economy/MoneyStackingSystem.h"
#include "economy/OneShotEffect.h"
#include "economy/PartToUnlock.h"
#include "economy/PlayerWalletComponent.h"
#include "economy/RoomBuyingSystem.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldHints.h"
#include "framework/signals/GetFirstGuestSignal.h"
#include "framework/signals/HotelPartOpenSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {

// A small hotel built in code the way the scene file authors it: the
// framework with the Loading and Game states, the avatar, the wallet, and in
// the Game state MoneyStackingSystem, RoomBuyingSystem and
// HotelPartsUnlockingSystem in that order. Rooms, the hall, the pile and the
// hotel parts are added by each test before Launch(). The avatar walks by
// being put inside a zone (the physics step then reports the contact) and
// back to a free spot. Relaunch() keeps the store and rebuilds nothing: the
// test builds the same hotel again.
class EconomyTest : public GameplayTest {
protected:
    // Taken from the system itself, so the waits below follow a change of the flight time.
    static constexpr float kHopSeconds = MoneyStackingSystem::kFlightSeconds;
    // The free spot: far along negative z from the default places of the pile and the hall, so
    // standing here touches neither. Zones a test places itself should keep clear of it.
    static constexpr Velmor::Vector3 kAway{0.0f, 0.0f, -30.0f};
    static constexpr float kOffsetX = 0.4f;
    static constexpr float kOffsetY = 0.15f;
    static constexpr float kOffsetZ = 0.25f;
    static constexpr const char* kHallMaterial = "HallGold";
    static constexpr const char* kRoomMaterial = "RoomWarm";

    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // The texts shown over the world just now, oldest first.
    std::vector<std::string> Hints() const {
        std::vector<std::string> texts;
        for (const Velmor::WorldHints::Hint& hint : hints.Hints())
            texts.push_back(hint.text);
        return texts;
    }
    // Added while the fixture is constructed, before a test body can build or launch anything.
    Velmor::WorldHints& hints = world.AddModule<Velmor::WorldHints>();

    // Framework, avatar and wallet; the tests add zones next.
    void BuildHotel() {
        BuildFramework();
        avatar = &BuildAvatar(kAway);
        wallet = &scene().CreateObject("Wallet").AddComponent<PlayerWalletComponent>();
        // The three systems are created in the order they are meant to run in the Game state; keep
        // it when adding another.
        stacking = &GameSystem<MoneyStackingSystem>("MoneyStackingSystem");
        buying = &GameSystem<RoomBuyingSystem>("RoomBuyingSystem");
        parts = &GameSystem<HotelPartsUnlockingSystem>("HotelPartsUnlockingSystem");
        // Fields are set by their authored names, so renaming one in a component means changing
        // the string here too.
        SetAuthored(*stacking, "_offsetX", kOffsetX);
        SetAuthored(*stacking, "_offsetY", kOffsetY);
        SetAuthored(*stacking, "_offsetZ", kOffsetZ);
        SetAuthored(*stacking, "_activeMaterial", std::string(kHallMaterial));
        // The templates must exist before zones are added, because Hall() hands the confetti on to
        // its component.
        poof = &Template("Poof");
        confetti = &Template("Confetti");
        SetAuthoredRef(*buying, "_poofVFX", poof);
        SetAuthored(*buying, "_activeRoomMaterial", std::string(kRoomMaterial));
        SetAuthoredRef(*parts, "_confetti", confetti);
        // Forgets the zones of an earlier build, whose pointers would otherwise be authored into
        // the new systems by Launch().
        rooms.clear();
        partList.clear();
        hall = nullptr;
        pile = nullptr;
    }

    // Authors the system references that need the zones, then runs the first
    // frames (start-up, and the frame whose deferred turn fills OnUpdate lists).
    void Launch() {
        std::vector<Velmor::Ref<Velmor::GameObject>> toActivate, toRemove;
        std::vector<Velmor::Ref<Velmor::MeshRenderer>> walls;
        // Without a hall both lists stay empty, and without a pile the reference below is left
        // unset, so a test can launch with just the zones it needs.
        if (hall) {
            toRemove.emplace_back(&hall->GetGameObject());
            toActivate.emplace_back(hall->CleanerObject());
        }
        if (hallWalls)
            walls.emplace_back(hallWalls);
        SetAuthored(*stacking, "_objectsToRemove", toRemove);
        SetAuthored(*stacking, "_objectsToActivate", toActivate);
        SetAuthored(*stacking, "_walls", walls);
        if (pile)
            SetAuthoredRef(*stacking, "_moneyStack", &pile->GetGameObject());
        // Keeps the order of the Part() calls, which makes the first part added index 0 of the
        // authored list.
        std::vector<Velmor::Ref<PartToUnlock>> partRefs(partList.begin(), partList.end());
        SetAuthored(*parts, "_partsToUnlock", partRefs);

        // The listeners are added before the first step so that signals sent during start-up are
        // logged too. An empty target is logged as an empty name, which keeps it in the sequence.
        Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().AddListener(
            [this](Velmor::Ref<Velmor::GameObject> target) {
                pointer.push_back(target ? target->Name() : "");
            });
        Velmor::SignalBus::Get<Quorvel::HotelPartOpenSignal>().AddListener(
            [this](std::int32_t i, bool atStart) { partSignals.emplace_back(i, atStart); });
        Velmor::SignalBus::Get<Quorvel::GetFirstGuestSignal>().AddListener(
            [this] { ++firstGuests; });
        Steps(3);
    }

    // A new scene over the same store, as the next launch of the game.
    void RelaunchHotel() {
        Relaunch();
        // Cleared after Relaunch(), so signals that arrive while the old scene goes away are
        // dropped as well.
        pointer.clear();
        partSignals.clear();
        firstGuests = 0;
        // BuildHotel() does not reset this one. Left set, a relaunch without a hall would have
        // Launch() author a wall from the old scene.
        hallWalls = nullptr;
        BuildHotel();
    }

    // An inactive object to copy (an effect).
    Velmor::GameObject& Template(const std::string& name) {
        Velmor::GameObject& object = scene().CreateObject(name);
        object.SetActive(false);
        return object;
    }
    // Recognises a copy by its name and looks at root objects only, so a copy placed under a
    // parent is not counted. Inactive copies count; those already being destroyed do not.
    int CountCopies(const Velmor::GameObject& original) {
        int n = 0;
        for (Velmor::Transform* root : world.GetScene().RootTransforms()) {
            const Velmor::GameObject& object = root->GetGameObject();
            if (&object != &original && object.Name() == original.Name() && !object.IsDestroying())
                ++n;
        }
        return n;
    }

    // Stacks the ingots 0.1 apart under the pile object, so ingot 3 sits 0.3 above `position`.
    // Zero ingots give an empty pile. A second call replaces `pile`, and Launch() then links only
    // the newer one.
    MoneyStackComponent& Pile(int ingots, const Velmor::Vector3& position = {10, 0, 0}) {
        Velmor::GameObject& object = Object("MoneyPile", position);
        Box(object, {2, 2, 2}, true);
        pile = &object.AddComponent<MoneyStackComponent>();
        std::vector<Velmor::Ref<Velmor::GameObject>> packs;
        for (int i = 0; i < ingots; ++i) {
            packs.emplace_back(&Object("Ingot_" + std::to_string(i),
                                       position + Velmor::Vector3{0, 0.1f * i, 0},
                                       &object.GetTransform()));
        }
        SetAuthored(*pile, "_moneyPacks", packs);
        return *pile;
    }

    // Call after BuildHotel(), which makes the confetti template used here. The cleaner and the
    // wall stand at fixed places and do not follow `position`. Launch() also gives both to the
    // stacking system, and lists the hall object itself for removal.
    HallRoomComponent& Hall(int price = HallRoomComponent::kDefaultPrice,
                            const Velmor::Vector3& position = {20, 0, 0}) {
        Velmor::GameObject& object = Object("HallBuyPoint", position);
        Box(object, {2, 2, 2}, true);
        hall = &object.AddComponent<HallRoomComponent>();
        Velmor::GameObject& tweenPoint =
            Object("HallTweenPoint", position + Velmor::Vector3{0, 1, 0}, &object.GetTransform());
        Velmor::GameObject& cleaner = Object("Cleaner", {25, 0, 5});
        cleaner.SetActive(false);
        hallWalls = &Object("HallWall", {20, 0, 6}).AddComponent<Velmor::MeshRenderer>();
        SetAuthored(*hall, "_price", price);
        SetAuthoredRef(*hall, "_tweenPoint", &tweenPoint);
        SetAuthoredRef(*hall, "_cleanerObject", &cleaner);
        SetAuthoredRef(*hall, "_confettiVFX", confetti);
        SetAuthored(*hall, "_activeMaterial", std::string(kHallMaterial));
        SetAuthored(*hall, "_walls", std::vector<Velmor::Ref<Velmor::MeshRenderer>>{hallWalls});
        return *hall;
    }

    // A room 4 × 4 with a lock, hidden furniture, one wall and two activities.
    LivingRoom& Room(const std::string& id, int price, const Velmor::Vector3& position,
                     Velmor::Transform* parent = nullptr, bool openedOnStart = false) {
        Velmor::GameObject& object = Object("Room_" + id, position, parent);
        Box(object, {4, 2, 4}, true);
        auto& room = object.AddComponent<LivingRoom>();
        Velmor::GameObject& lock =
            Object(id + "_Lock", position + Velmor::Vector3{0, 1, 0}, &object.GetTransform());
        Velmor::GameObject& props = Object(id + "_Props", position, &object.GetTransform());
        props.SetActive(false);
        // The wall stands on the far edge of the 4 × 4 floor, 2 from the centre, while the exit
        // point below lies 3 the other way, outside the room.
        auto& wall =
            Object(id + "_Wall", position + Velmor::Vector3{0, 0, 2}, &object.GetTransform())
                .AddComponent<Velmor::MeshRenderer>();
        std::vector<Velmor::Ref<GuestEntertainment>> activities;
        // Both activities share the centre of the room and differ only in the animation name.
        for (const char* animation : {"Sit", "Lay"}) {
            Velmor::GameObject& point =
                Object(id + "_" + animation, position, &object.GetTransform());
            auto& activity = point.AddComponent<GuestEntertainment>();
            SetAuthored(activity, "AnimationName", std::string(animation));
            activities.emplace_back(&activity);
        }
        Velmor::GameObject& out =
            Object(id + "_Out", position + Velmor::Vector3{0, 0, -3}, &object.GetTransform());
        SetAuthored(room, "_id", id);
        SetAuthored(room, "_price", price);
        SetAuthored(room, "_openedOnStart", openedOnStart);
        SetAuthoredRef(room, "_lock", &lock);
        SetAuthoredRef(room, "_roomProps", &props);
        SetAuthoredRef(room, "_outPoint", &out);
        SetAuthored(room, "_walls", std::vector<Velmor::Ref<Velmor::MeshRenderer>>{&wall});
        SetAuthored(room, "_guestEntertainments", activities);
        SetAuthored(room, "_guestStayRotation", Velmor::Vector3{0, 90, 0});
        // Ids must be unique within a test: a repeated one replaces the earlier entry in the map.
        rooms[id] = &room;
        return room;
    }

    // Hotel part `partList.size()`: its content (inactive) holds rooms priced
    // `price` with these ids in a row from `origin`; a fence to hide and two
    // effect points.
    PartToUnlock& Part(const std::vector<std::string>& ids, int price,
                       const Velmor::Vector3& origin) {
        // The name uses the list size before this part is appended, so the first is Part0.
        const std::string name = "Part" + std::to_string(partList.size());
        Velmor::GameObject& object = Object(name, origin);
        auto& part = object.AddComponent<PartToUnlock>();
        Velmor::GameObject& content = Object(name + "_Content", origin);
        // The rooms are made as children of this inactive object, so they stay hidden with it
        // until it is activated.
        content.SetActive(false);
        std::vector<Velmor::Ref<LivingRoom>> partRooms;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Rooms are 10 apart and 4 wide, so with the origin at x = 0 three ids stand at 0, 10
            // and 20 with gaps of 6 between them.
            partRooms.emplace_back(
                &Room(ids[i], price, origin + Velmor::Vector3{10.0f * static_cast<float>(i), 0, 0},
                      &content.GetTransform()));
        }
        Velmor::GameObject& fence = Object(name + "_Fence", origin + Velmor::Vector3{0, 0, -5});
        std::vector<Velmor::Ref<Velmor::GameObject>> points{
            &Object(name + "_Vfx0", origin + Velmor::Vector3{0, 3, 0}),
            &Object(name + "_Vfx1", origin + Velmor::Vector3{5, 3, 0})};
        SetAuthored(part, "LivingRooms", partRooms);
        SetAuthoredRef(part, "ObjectToActivate", &content);
        SetAuthored(part, "ObjectsToHide", std::vector<Velmor::Ref<Velmor::GameObject>>{&fence});
        SetAuthored(part, "VFXPoints", points);
        partList.push_back(&part);
        return part;
    }

    // The avatar steps into `zone`; the contact comes with this frame's physics step.
    void Enter(const Velmor::Component& zone) {
        // Uses the centre of the zone, so the avatar is well inside its box when the step runs.
        avatar->GetTransform().SetPosition(zone.GetTransform().Position());
        Steps(1);
    }
    void Leave() {
        avatar->GetTransform().SetPosition(kAway);
        Steps(1);
    }
    // One step inside and one step away: enough for a contact to begin and end, but not for ingots
    // to finish their flight. Follow it with RunIngots() to wait for them.
    void Visit(const Velmor::Component& zone) {
        Enter(zone);
        Leave();
    }
    // Rounds up and adds a step, so the run lasts at least one step longer than asked and a timer
    // ending exactly at `seconds` has passed.
    void RunSeconds(float seconds) { Steps(static_cast<int>(std::ceil(seconds / kStep)) + 1); }
    // Long enough for a pick-up or payment of `ingots` to finish, with its pause.
    void RunIngots(int ingots) {
        // Allows one step per ingot, then the flight of the last one, the pause after a payment
        // and a small margin.
        Steps(ingots);
        RunSeconds(kHopSeconds + MoneyStackingSystem::kAfterPaymentSeconds + 0.2f);
    }
    void CollectPile() {
        // Counted before the visit, since the pick-up can change the list this is read from. Needs
        // a pile to have been added.
        const int n = static_cast<int>(pile->MoneyPacks().size());
        Visit(*pile);
        RunIngots(n);
    }

    // Slot k of the ingot grid under the avatar's MoneyStack marker.
    static Velmor::Vector3 Slot(int k) {
        return {static_cast<float>(k % 3) * kOffsetX, static_cast<float>(k / 9) * kOffsetY,
                -static_cast<float>((k / 3) % 3) * kOffsetZ};
    }

    // Reads the saved value rather than the wallet component, so a test sees what the next launch
    // would load.
    int Money() const { return store.GetInt("Money"); }
    std::vector<std::string> Events() { return world.GetPlatform().AnalyticsRecorder()->Names(); }
    std::uint64_t Pulses() {
        return world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact);
    }
    bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // These pointers do not own anything: the objects belong to the scene and must not be used
    // after a relaunch until they are built again.
    PlayerComponent* avatar = nullptr;
    PlayerWalletComponent* wallet = nullptr;
    MoneyStackingSystem* stacking = nullptr;
    RoomBuyingSystem* buying = nullptr;
    HotelPartsUnlockingSystem* parts = nullptr;
    HallRoomComponent* hall = nullptr;
    Velmor::MeshRenderer* hallWalls = nullptr;
    MoneyStackComponent* pile = nullptr;
    Velmor::GameObject* poof = nullptr;
    Velmor::GameObject* confetti = nullptr;
    std::map<std::string, LivingRoom*> rooms;
    std::vector<PartToUnlock*> partList;

    // Logs of the signals since the last launch, in order of arrival: pointer target names, then
    // part index with its at-start flag.
    std::vector<std::string> pointer;
    std::vector<std::pair<std::int32_t, bool>> partSignals;
    int firstGuests = 0;
};

}  // namespace Bellhop::Testing
