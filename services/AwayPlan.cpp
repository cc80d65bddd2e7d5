/*
 * Decides from the stored keys alone how many seconds a launch has to make up for. The cheap clock
 * checks come first, so the progress record is decoded only when time has really passed.
 */
#include "services/AwayPlan.h"

#include <algorithm>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "framework/PlayerDataFormat.h"
#include "framework/StoreKeys.h"

namespace Bellhop {

bool AwayPlan::AnyWorkerHired(const Velmor::KeyValueStore& store) {
    const std::string suffix = Quorvel::kWorkerPriceSuffix;
    for (const std::string& key : store.Keys()) {
        // The strict size test skips a key that is nothing but the suffix. "HostWorkerPrice"
        // counts only if "HostWorker" is a key too.
        if (key.size() > suffix.size() && key.ends_with(suffix) &&
            store.HasKey(key.substr(0, key.size() - suffix.size()))) {
            return true;
        }
    }
    return false;
}

std::int64_t AwayPlan::SecondsToRun(const Velmor::KeyValueStore& store, std::int64_t now,
                                    bool earnWhileAway) {
    // A value that is no time stamp (unreadable, 0) counts as missing.
    const std::int64_t lastRun = store.GetInt(Quorvel::kLastRunKey);
    if (!earnWhileAway || lastRun <= 0)
        return 0;
    const std::int64_t away = now - lastRun;
    if (away <= 0)
        return 0;
    const Quorvel::RecordDecodeResult record =
        Quorvel::DecodeSaveText(store.GetString(Quorvel::kSaveKey));
    if (!record || !record.Record->TutorialIsCompleted || !AnyWorkerHired(store))
        return 0;
    // Three hours away, 10800 s, are cut to 7200.
    return std::min(away, kMaxSeconds);
}

}  // namespace Bellhop
