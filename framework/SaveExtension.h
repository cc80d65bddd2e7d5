#pragma once

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "framework/PlayerData.h"

namespace Quorvel {

// Turns the progress record into a string entry of the key-value store and back
// (Base64 of its binary layout, see PlayerDataFormat.h).
class SaveExtension {
public:
    enum class LoadStatus {
        Loaded,   // the entry was read
        Missing,  // no entry under the key: the default came back
        Damaged,  // the entry is there but cannot be read: the default came back
    };

    struct LoadResult {
        PlayerData Value;
        LoadStatus Status = LoadStatus::Missing;
        // Damaged only: why, and the text that was stored.
        std::string Error;
        std::string StoredText;
    };

    // Replaces any earlier entry under `key`. Writes into the store's current
    // batch; the caller decides when it is committed.
    static void Save(Velmor::KeyValueStore& store, const PlayerData& value, const std::string& key);

    // The record under `key`, or `defaultValue` when there is none or it cannot be
    // read (a string entry that is not valid Base64 or not a record, an integer
    // entry, or an entry the store cannot read at all). Reports nothing itself.
    static LoadResult Load(const Velmor::KeyValueStore& store, const std::string& key,
                           const PlayerData& defaultValue);
};

}  // namespace Quorvel
