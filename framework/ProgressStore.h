#pragma once

#include <filesystem>

#include "engine/storage/KeyValueStore.h"
#include "framework/PlayerData.h"
#include "framework/StoreKeys.h"

// Loading and saving the progress record as the game does it at start-up and at
// the save points.
namespace Quorvel {

// What a damaged record is replaced with: a default record carrying what the
// store's own progress keys still say ("RoomsCount", "Kitchen", "Restroom"), so
// the next save does not roll that progress back. A record was stored, so the
// game has been launched before: HasEntered is true.
PlayerData SeedFromProgressKeys(const Velmor::KeyValueStore& store);

// The record under "saveKey"; all defaults when there is none. A record that
// cannot be read is logged once, its text kept in a new file
// `saveKey-damaged-<YYYYmmdd-HHMMSS>.txt` in `damagedFolder` (unless an identical
// copy is already there), and replaced by SeedFromProgressKeys. Never throws for
// a damaged record; the stored entry itself is left until the next save.
PlayerData LoadProgress(const Velmor::KeyValueStore& store,
                        const std::filesystem::path& damagedFolder);

// Writes `record` under "saveKey" and asks for the frame's commit to be durable.
void SaveProgress(Velmor::KeyValueStore& store, const PlayerData& record);

}  // namespace Quorvel
