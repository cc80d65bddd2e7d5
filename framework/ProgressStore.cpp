#include "framework/ProgressStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/SafeFiles.h"
#include "framework/SaveExtension.h"

namespace Quorvel {
namespace {

constexpr const char* kRoomsCountKey = "RoomsCount";
constexpr const char* kKitchenKey = "Kitchen";
constexpr const char* kRestroomKey = "Restroom";
constexpr const char* kDamagedStem = "saveKey-damaged";
constexpr const char* kDamagedExtension = ".txt";

std::optional<std::filesystem::path> FindIdenticalCopy(const std::filesystem::path& folder,
                                                       const std::string& text) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(kDamagedStem) || !name.ends_with(kDamagedExtension) ||
            !entry.is_regular_file(error) || entry.file_size(error) != text.size()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string contents((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
        if (contents == text) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Keeps the damaged text where a player or developer can find it; returns a
// phrase for the log message.
std::string KeepDamagedText(const std::filesystem::path& folder, const std::string& text) {
    if (auto existing = FindIdenticalCopy(folder, text)) {
        return "a copy is already kept in " + existing->string();
    }
    try {
        return "kept a copy in " +
               Velmor::WriteNewFile(folder, kDamagedStem, kDamagedExtension, text).string();
    } catch (const std::filesystem::filesystem_error& e) {
        return std::string("could not keep a copy (") + e.what() +
               "), so it stays only in the store until the next save";
    }
}

}  // namespace

PlayerData SeedFromProgressKeys(const Velmor::KeyValueStore& store) {
    PlayerData record;
    record.RoomsOpenedCount = std::max(0, store.GetInt(kRoomsCountKey, 0));
    record.KitchenUnlocked = store.GetInt(kKitchenKey, 0) != 0;
    record.RestroomUnlocked = store.GetInt(kRestroomKey, 0) != 0;
    record.HasEntered = true;
    return record;
}

PlayerData LoadProgress(const Velmor::KeyValueStore& store,
                        const std::filesystem::path& damagedFolder) {
    SaveExtension::LoadResult loaded = SaveExtension::Load(store, kSaveKey, PlayerData{});
    if (loaded.Status != SaveExtension::LoadStatus::Damaged) {
        return loaded.Value;
    }
    PlayerData seeded = SeedFromProgressKeys(store);
    std::string kept = KeepDamagedText(damagedFolder, loaded.StoredText);
    Velmor::Log::Warning(
        "The saved progress under \"" + std::string(kSaveKey) + "\" is damaged (" + loaded.Error +
        "); " + kept +
        ". Starting from the progress keys instead: " + std::to_string(seeded.RoomsOpenedCount) +
        " rooms, kitchen " + (seeded.KitchenUnlocked ? "open" : "closed") + ", restroom " +
        (seeded.RestroomUnlocked ? "open" : "closed") + ".");
    return seeded;
}

void SaveProgress(Velmor::KeyValueStore& store, const PlayerData& record) {
    SaveExtension::Save(store, record, kSaveKey);
    store.RequestDurableCommit();
}

}  // namespace Quorvel
