/*
 * Decides which progress the game starts with and writes it back later. A readable or absent entry
 * passes straight through from SaveExtension; a damaged one is copied to a file and replaced by a
 * record rebuilt from the separate progress keys. Loading takes the store as const, so the rebuilt
 * record reaches it only through a later SaveProgress.
 */
#include "framework/ProgressStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/KeptAside.h"
#include "framework/SaveExtension.h"
#include "framework/StoreKeys.h"

namespace Quorvel {
namespace {

constexpr const char* kDamagedStem = "saveKey-damaged";

}  // namespace

PlayerData SeedFromProgressKeys(const Velmor::KeyValueStore& store) {
    PlayerData record;
    // A negative stored count becomes 0. GuestCollectedCount has no key here and keeps its default
    // of 0.
    record.RoomsOpenedCount = std::max(0, store.GetInt(kRoomsCountKey, 0));
    record.KitchenUnlocked = store.GetInt(kKitchenKey, 0) != 0;
    record.RestroomUnlocked = store.GetInt(kRestroomKey, 0) != 0;
    // A room bought from the wallet comes only after the tutorial: without
    // this a veteran would replay it, and guests would wait on it.
    record.TutorialIsCompleted = record.RoomsOpenedCount >= 1;
    // With "RoomsCount" 0 and "Kitchen" 1, the kitchen is open but the tutorial is still to play.
    record.HasEntered = true;
    return record;
}

PlayerData LoadProgress(const Velmor::KeyValueStore& store,
                        const std::filesystem::path& damagedFolder) {
    SaveExtension::LoadResult loaded = SaveExtension::Load(store, kSaveKey, PlayerData{});
    // Missing also returns here, with the defaults passed in above.
    if (loaded.Status != SaveExtension::LoadStatus::Damaged) {
        return loaded.Value;
    }
    PlayerData seeded = SeedFromProgressKeys(store);
    std::string kept = Velmor::KeepAside(damagedFolder, kDamagedStem, loaded.StoredText);
    Velmor::Log::Warning(
        "The saved progress under \"" + std::string(kSaveKey) + "\" is damaged (" + loaded.Error +
        "); " + kept +
        ". Starting from the progress keys instead: " + std::to_string(seeded.RoomsOpenedCount) +
        (seeded.RoomsOpenedCount == 1 ? " room" : " rooms") + ", kitchen " +
        (seeded.KitchenUnlocked ? "open" : "closed") + ", restroom " +
        (seeded.RestroomUnlocked ? "open" : "closed") + ", tutorial " +
        (seeded.TutorialIsCompleted ? "completed" : "to play") + " (completed when \"" +
        kRoomsCountKey + "\" is at least 1).");
    return seeded;
}

void SaveProgress(Velmor::KeyValueStore& store, const PlayerData& record) {
    SaveExtension::Save(store, record, kSaveKey);
    // Requested after the entry is set, so the new record belongs to the batch that is to be
    // durable.
    store.RequestDurableCommit();
}

}  // namespace Quorvel
