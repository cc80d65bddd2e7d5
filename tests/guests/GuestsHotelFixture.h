#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "economy/LivingRoom.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerData.h"
#include "framework/PlayerDataFormat.h"
#include "framework/StoreKeys.h"
#include "framework/signals/SetNewTrashSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "framework/signals/SpawnGuestSignal.h"
#include "guests/GuestComponent.h"
#include "guests/GuestsQueueSystem.h"
#include "guests/KitchenRoomComponent.h"
#include "guests/RestroomComponent.h"
#include "guests/TimerComponent.h"
#include "tests/content/HotelFixture.h"
#include "tests/player/GameplayFixture.h"
#include "tests/support/PastTutorialStore.h"

namespace Bellhop::Testing {

// The shipped hotel over a store that a game past its tutorial leaves:
// "ROOM_1" paid with the ingots, `rooms` more bought with the wallet, and
// the kitchen and restroom as asked. The avatar reaches a place either by the
// stick (WalkTo) or, where a test needs timing the stick cannot give, by
// being put there (Teleport); the contact then comes with the next physics step.
class GuestsHotelTest : public HotelSceneTest {
protected:
    static constexpr float kQueueX = -4.5f;
    static constexpr float kQueueZ0 = 5.0f;
    static constexpr float kQueueSpacing = 1.1f;
    static constexpr Vector3 kAway{1.5f, 0.0f, 0.5f};

    void Prepare(int rooms, bool kitchen = false, bool restroom = false, bool tutorialDone = true,
                 int stackMaximum = 3, int money = 0) {
        PastTutorialStore{.rooms = rooms,
                          .parts = rooms >= 3 ? 1 : 0,
                          .kitchen = kitchen,
                          .restroom = restroom,
                          .tutorialDone = tutorialDone}
            .WriteTo(store);
        store.SetInt(Quorvel::kStackMaximumKey, stackMaximum);
        store.SetInt(Quorvel::kMoneyKey, money);
    }
    // Loads the hotel and waits for collecting to open (the first queue
    // arrives 2 s after start).
    void Open() {
        Launch();
        Velmor::SignalBus::Get<Quorvel::SpawnGuestSignal>().AddListener([this] { ++spawnSignals; });
        Velmor::SignalBus::Get<Quorvel::SetNewTrashSignal>().AddListener(
            [this](Velmor::Ref<LivingRoom> room) { trashed.push_back(room ? room->ID() : ""); });
        Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().AddListener(
            [this](Velmor::Ref<Velmor::GameObject> target) {
                pointer.push_back(target ? target->Name() : "");
            });
        ASSERT_TRUE(RunUntil([this] { return Quorvel::Bootstrap::GameData()->CanCollect; }, 7.0f))
            << "collecting must open 6 s after the game starts";
    }

    GuestsQueueSystem& QueueSystem() { return Quorvel::Bootstrap::GetSystem<GuestsQueueSystem>(); }
    std::vector<GuestComponent*> Queue() {
        std::vector<GuestComponent*> out;
        for (const auto& g : QueueSystem().Queue())
            out.push_back(g.Get());
        return out;
    }
    std::vector<GuestComponent*> Guests() { return world.GetScene().FindAll<GuestComponent>(); }
    // Every queued guest stands exactly on its place, its agent at rest.
    bool QueueSettled() {
        for (GuestComponent* g : Queue()) {
            const Vector3 at = g->GetTransform().Position();
            if (g->NavAgent()->RemainingDistance() != 0.0f ||
                std::abs(at.z - g->ZPosition()) > 1e-3f)
                return false;
        }
        return !Queue().empty();
    }

    void Teleport(const Vector3& at) {
        Avatar().GetTransform().SetPosition(at);
        Frames(1);
    }
    void TeleportAway() { Teleport(kAway); }
    // The avatar walks (by the stick) into `guest` from the east, clear of the
    // guests queued behind it, then is put back at its start.
    void Touch(GuestComponent& guest) {
        const Vector3 at = guest.GetTransform().Position();
        WalkTo(at.x + 1.6f, at.z, 0.2f);
        WalkTo(at.x + 0.3f, at.z, 0.2f);
        TeleportAway();
    }
    void EnterRoom(const std::string& object) {
        Teleport(Object("Hotel/" + WingOf(object) + "/" + object).GetTransform().Position());
    }
    static std::string WingOf(const std::string& object) {
        return object == "Room_1" || object == "Room_2" ? "EastWing" : "WestWing";
    }
    LivingRoom& RoomObject(const std::string& object) {
        return *Object("Hotel/" + WingOf(object) + "/" + object).GetComponent<LivingRoom>();
    }
    std::int32_t Carried() { return Quorvel::Bootstrap::PlayerData()->GuestCollectedCount; }

    int spawnSignals = 0;
    std::vector<std::string> trashed;
    std::vector<std::string> pointer;
};

}  // namespace Bellhop::Testing
