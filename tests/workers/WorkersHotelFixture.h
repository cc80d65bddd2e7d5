#pragma once

#include <string>

#include "cleaning/TrashCollectingSystem.h"
#include "cleaning/TrashParentComponent.h"
#include "framework/StoreKeys.h"
#include "tests/guests/GuestsHotelFixture.h"
#include "workers/CleanerComponent.h"
#include "workers/HostComponent.h"
#include "workers/WaiterComponent.h"

namespace Bellhop::Testing {

// The shipped hotel past its tutorial (GuestsHotelTest::Prepare) with the
// workers found by their components; Hire stores a worker's key before the
// hotel loads, as a hire in an earlier run leaves it.
class WorkersHotelTest : public GuestsHotelTest {
protected:
    static constexpr const char* kHostId = "HostWorker";
    static constexpr const char* kWaiterId = "WaiterWorker";
    static constexpr const char* kCleanerId = "CleanerWorker";

    void Hire(const std::string& id) {
        store.SetInt(id, 1);
        store.SetInt(id + Quorvel::kWorkerPriceSuffix, 0);
    }
    void HireAll() {
        for (const char* id : {kHostId, kWaiterId, kCleanerId})
            Hire(id);
    }

    template <class T>
    T& Worker() {
        T* worker = world.GetScene().template Find<T>();
        if (!worker)
            throw std::logic_error("the hotel has no such worker");
        return *worker;
    }
    HostComponent& Host() { return Worker<HostComponent>(); }
    WaiterComponent& Waiter() { return Worker<WaiterComponent>(); }
    CleanerComponent& Cleaner() { return Worker<CleanerComponent>(); }

    TrashCollectingSystem& Trash() {
        return Quorvel::Bootstrap::GetSystem<TrashCollectingSystem>();
    }
    // Puts a trash set into the room with `id` and frees nobody: the room
    // reads trashed, as a guest leaving it leaves it.
    TrashParentComponent& TrashRoom(const std::string& id) {
        LivingRoom& room = Room(id);
        Trash().SetNewTrashInRoom(room);
        room.SetRoomState(true);
        std::vector<TrashParentComponent*> sets =
            room.GetGameObject().GetComponentsInChildren<TrashParentComponent>();
        return *sets.back();
    }
    static int PiecesLeft(const TrashParentComponent& set) {
        return set.TrashMainObject()->GetTransform().ChildCount();
    }
};

}  // namespace Bellhop::Testing
