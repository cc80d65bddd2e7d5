#pragma once

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "framework/PlayerData.h"
#include "framework/PlayerDataFormat.h"
#include "framework/StoreKeys.h"

namespace Bellhop::Testing {

// What a store holds for a game past the gold-ingot phase: the hall and
// "ROOM_1" paid with the ingots, `rooms` more bought with the wallet, the
// first `parts` hotel parts open, and the kitchen and restroom as asked.
// Shared by the hotel tests and the benchmarks so both start from one layout.
struct PastTutorialStore {
    int rooms = 0;
    int parts = 0;
    bool kitchen = false;
    bool restroom = false;
    bool tutorialDone = true;

    void WriteTo(Velmor::KeyValueStore& store) const {
        Quorvel::PlayerData record;
        record.RoomsOpenedCount = rooms;
        record.KitchenUnlocked = kitchen;
        record.RestroomUnlocked = restroom;
        record.TutorialIsCompleted = tutorialDone;
        record.HasEntered = true;
        store.SetString(Quorvel::kSaveKey, Quorvel::EncodeSaveText(record));
        store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackFinished);
        store.SetInt(Quorvel::kFirstOpenKey, 1);
        if (kitchen)
            store.SetInt(Quorvel::kKitchenKey, 1);
        if (restroom)
            store.SetInt(Quorvel::kRestroomKey, 1);
        for (int k = 0; k < parts; ++k)
            store.SetInt(std::string(Quorvel::kPartKeyPrefix) + std::to_string(k), 1);
        for (int k = 1; k <= rooms + 1; ++k)
            store.SetString("ROOM_" + std::to_string(k), "ROOM_" + std::to_string(k));
    }
};

}  // namespace Bellhop::Testing
