/*
 * Takes stock of what the loaded hotel has for sale and how much of it the store records as owned.
 * Read goes through rooms, hotel parts, kitchen, restroom and workers in that order, and marks
 * each one it finds as owned or puts its key in the missing list. Summary formats the finished
 * counts and touches neither scene nor store.
 */
#include "autopilot/HotelProgress.h"

#include "economy/HotelPartsUnlockingSystem.h"
#include "economy/LivingRoom.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "guests/KitchenRoomComponent.h"
#include "guests/RestroomComponent.h"
#include "workers/IWorker.h"

namespace Bellhop {

// The kitchen and restroom words appear only when the scene has those rooms. With an unbought
// kitchen and no restroom the text reads "rooms 2/4, parts 0/1, no kitchen, workers 1/3".
std::string HotelProgress::Summary() const {
    std::string text = "rooms " + std::to_string(roomsOwned) + "/" + std::to_string(rooms) +
                       ", parts " + std::to_string(partsOpen) + "/" + std::to_string(parts);
    if (hasKitchen)
        text += kitchen ? ", kitchen" : ", no kitchen";
    if (hasRestroom)
        text += restroom ? ", restroom" : ", no restroom";
    text += ", workers " + std::to_string(workersHired) + "/" + std::to_string(workers);
    return text;
}

HotelProgress HotelProgress::Read(Velmor::World& world) {
    HotelProgress progress;
    const Velmor::Scene& scene = world.GetScene();
    const Velmor::KeyValueStore& store = world.Store();
    for (const LivingRoom* room : scene.FindAll<LivingRoom>(true)) {
        ++progress.rooms;
        // A room or a worker counts as owned once its key exists, whatever value is stored; parts,
        // kitchen and restroom need the value 1.
        if (room->OpenedOnStart() || store.HasKey(room->ID()))
            ++progress.roomsOwned;
        else
            progress.missing.push_back(room->ID());
    }
    if (const auto* parts = scene.Find<HotelPartsUnlockingSystem>(true)) {
        for (std::size_t i = 0; i < parts->PartsToUnlock().size(); ++i) {
            ++progress.parts;
            // The key comes from the part's position in the list, so reordering PartsToUnlock
            // changes which stored key each part answers to.
            const std::string key = HotelPartsUnlockingSystem::PartKey(static_cast<int>(i));
            if (store.GetInt(key) == 1)
                ++progress.partsOpen;
            else
                progress.missing.push_back(key);
        }
    }
    progress.hasKitchen = scene.Find<KitchenRoomComponent>(true) != nullptr;
    progress.kitchen = store.GetInt(Quorvel::kKitchenKey) == 1;
    if (progress.hasKitchen && !progress.kitchen)
        progress.missing.push_back(Quorvel::kKitchenKey);
    progress.hasRestroom = scene.Find<RestroomComponent>(true) != nullptr;
    progress.restroom = store.GetInt(Quorvel::kRestroomKey) == 1;
    if (progress.hasRestroom && !progress.restroom)
        progress.missing.push_back(Quorvel::kRestroomKey);
    for (Velmor::Component* component : scene.AllComponents()) {
        if (const auto* worker = dynamic_cast<const IWorker*>(component)) {
            ++progress.workers;
            if (store.HasKey(worker->GetID()))
                ++progress.workersHired;
            else
                progress.missing.push_back(worker->GetID());
        }
    }
    return progress;
}

}  // namespace Bellhop
