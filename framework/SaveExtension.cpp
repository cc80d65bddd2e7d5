/*
 * Moves a progress record between the key-value store and its text form. Load sorts what it finds
 * into loaded, missing or damaged and leaves the reaction to its caller; for damage it also hands
 * back the stored text, so that can be preserved.
 */
#include "framework/SaveExtension.h"

#include "framework/PlayerDataFormat.h"

namespace Quorvel {

void SaveExtension::Save(Velmor::KeyValueStore& store, const PlayerData& value,
                         const std::string& key) {
    store.SetString(key, EncodeSaveText(value));
}

SaveExtension::LoadResult SaveExtension::Load(const Velmor::KeyValueStore& store,
                                              const std::string& key,
                                              const PlayerData& defaultValue) {
    LoadResult result;
    // Set first, so each early return below already carries the default.
    result.Value = defaultValue;
    std::optional<Velmor::KeyValueStore::Value> stored = store.Get(key);
    // An empty result alone does not prove the key is unused, so the store is asked about an
    // unreadable entry before Missing is reported.
    if (!stored) {
        // An entry the store cannot read at all is a damaged record, not a first launch.
        if (auto unreadable = store.Unreadable(key)) {
            result.Status = LoadStatus::Damaged;
            result.Error = "the entry holds " + unreadable->description + ", not a record";
            result.StoredText = unreadable->storedText;
            return result;
        }
        result.Status = LoadStatus::Missing;
        return result;
    }
    if (!stored->isString) {
        result.Status = LoadStatus::Damaged;
        result.Error =
            "the entry holds the number " + std::to_string(stored->intValue) + ", not a record";
        // The number is kept as decimal text, 7 as "7", so callers handle both kinds of damage
        // alike.
        result.StoredText = std::to_string(stored->intValue);
        return result;
    }
    RecordDecodeResult decoded = DecodeSaveText(stored->stringValue);
    if (!decoded) {
        result.Status = LoadStatus::Damaged;
        result.Error = decoded.Error;
        result.StoredText = stored->stringValue;
        return result;
    }
    // The default is replaced only after the whole record has been decoded.
    result.Value = *decoded.Record;
    result.Status = LoadStatus::Loaded;
    return result;
}

}  // namespace Quorvel
