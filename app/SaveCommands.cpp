/*
 * Shows or deletes the saved progress from the command line. ShowSave opens the store, or puts an
 * empty one in its place, gets the record through SaveExtension and passes both to PrintJson or
 * PrintText. ResetSave goes through confirmation, existence check, folder lock, open, delete and
 * commit in that order, so its refusals come before the first deletion. Results go to `out` and
 * trouble to `err`, so the JSON stays a single object even when there is a warning.
 */
#include "app/SaveCommands.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/StateDump.h"
#include "engine/core/PrintableText.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/SafeFiles.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "framework/PlayerDataFormat.h"
#include "framework/ProgressStore.h"
#include "framework/SaveExtension.h"

namespace Bellhop {
namespace {

using Velmor::KeyValueStore;
using Json = nlohmann::ordered_json;

constexpr int kBadData = 2;
constexpr int kFailed = 1;

// Keys and values come from the file, so control characters are shown escaped
// rather than sent to the terminal.
std::string Quoted(const std::string& text) {
    return Velmor::QuotedText(text);
}

// PrintText lists the same six fields by hand, so a new field has to be added in both places. The
// JSON keeps the order of these lines, as ordered_json does not sort.
Json RecordJson(const Quorvel::PlayerData& record) {
    Json json = Json::object();
    json["GuestCollectedCount"] = record.GuestCollectedCount;
    json["RoomsOpenedCount"] = record.RoomsOpenedCount;
    json["KitchenUnlocked"] = record.KitchenUnlocked;
    json["RestroomUnlocked"] = record.RestroomUnlocked;
    json["TutorialIsCompleted"] = record.TutorialIsCompleted;
    json["HasEntered"] = record.HasEntered;
    return json;
}

void PrintJson(const KeyValueStore& store, const Quorvel::PlayerData& record, std::ostream& out) {
    Json document = Json::object();
    document["keys"] = StoreJson(store);
    // The stored text goes out next to the decoded record. An absent key and one that holds an
    // integer both come out as null.
    auto saveText = store.Get(Quorvel::kSaveKey);
    document["saveKey"] =
        saveText && saveText->isString ? Json(saveText->stringValue) : Json(nullptr);
    document["record"] = RecordJson(record);
    // Stored text need not be valid UTF-8; replace what is not rather than fail.
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void PrintText(const KeyValueStore& store, const Quorvel::PlayerData& record,
               const std::string& file, bool exists, std::ostream& out) {
    out << "Store: " << file << (exists ? "" : " (none yet)") << '\n';
    std::vector<std::string> keys = store.Keys();
    out << "Keys (" << keys.size() << "):\n";
    for (const std::string& key : keys) {
        auto value = store.Get(key);
        // A listed key may still have no value to give. It is shown with the reason when the store
        // has one and skipped otherwise, so fewer lines may follow than the count above says.
        if (!value) {
            if (auto unreadable = store.Unreadable(key)) {
                out << "  " << Quoted(key) << " = (unreadable: " << unreadable->description
                    << ")\n";
            }
            continue;
        }
        out << "  " << Quoted(key) << " = "
            << (value->isString ? Quoted(value->stringValue) : std::to_string(value->intValue))
            << '\n';
    }
    auto flag = [](bool value) { return value ? "true" : "false"; };
    out << "Record:\n"
        << "  GuestCollectedCount = " << record.GuestCollectedCount << '\n'
        << "  RoomsOpenedCount = " << record.RoomsOpenedCount << '\n'
        << "  KitchenUnlocked = " << flag(record.KitchenUnlocked) << '\n'
        << "  RestroomUnlocked = " << flag(record.RestroomUnlocked) << '\n'
        << "  TutorialIsCompleted = " << flag(record.TutorialIsCompleted) << '\n'
        << "  HasEntered = " << flag(record.HasEntered) << '\n';
}

}  // namespace

int ShowSave(const AppOptions& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path file = options.Paths.StoreFile();
    std::unique_ptr<Velmor::SqliteKeyValueStore> opened;
    try {
        opened = Velmor::SqliteKeyValueStore::OpenExisting(file);
    } catch (const Velmor::StorageError& e) {
        err << "bellhop: " << e.what() << '\n';
        return kBadData;
    }
    Velmor::MemoryKeyValueStore empty;
    // The two stores have different types, so the cast gives both branches a common base and the
    // reference binds to the object itself without a copy.
    const KeyValueStore& store = opened ? static_cast<const KeyValueStore&>(*opened) : empty;

    auto loaded = Quorvel::SaveExtension::Load(store, Quorvel::kSaveKey, Quorvel::PlayerData{});
    Quorvel::PlayerData record = loaded.Value;
    // A damaged record does not fail this command: the record shown is built from the progress
    // keys instead, the warning goes to `err` and the status stays 0.
    if (loaded.Status == Quorvel::SaveExtension::LoadStatus::Damaged) {
        record = Quorvel::SeedFromProgressKeys(store);
        err << "bellhop: the record under \"" << Quorvel::kSaveKey << "\" is damaged ("
            << loaded.Error << "); showing what the game would start from instead\n";
    }
    if (options.Json) {
        PrintJson(store, record, out);
    } else {
        PrintText(store, record, file.string(), opened != nullptr, out);
    }
    return 0;
}

int ResetSave(const AppOptions& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path file = options.Paths.StoreFile();
    if (!options.Yes) {
        err << "bellhop: save reset deletes all saved progress in " << file.string()
            << "; run `bellhop save reset --yes` to confirm\n";
        return kBadData;
    }
    std::error_code error;
    // Comes before the lock and the open, so without a store file neither is attempted.
    if (!std::filesystem::exists(file, error)) {
        out << "No saved progress in " << file.string() << "; nothing to delete.\n";
        return 0;
    }
    // A running game would write its state back over the reset: refuse while it runs.
    std::optional<Velmor::DataFolderLock> lock;
    // The optional lets the lock be made inside the try and still be held until the function
    // returns. It is declared before `store`, so the store is destroyed first and the folder is
    // released last.
    try {
        lock.emplace(options.Paths.LockFile());
    } catch (const Velmor::DataFolderBusyError&) {
        err << "bellhop: a game is running on the data folder " << options.Paths.DataFolder.string()
            << "; close it before `bellhop save reset`\n";
        return kBadData;
    } catch (const std::filesystem::filesystem_error& e) {
        err << "bellhop: cannot lock the data folder, so nothing was deleted: "
            << Velmor::DescribeFileError(e) << '\n';
        return kBadData;
    }
    std::unique_ptr<Velmor::SqliteKeyValueStore> store;
    try {
        store = Velmor::SqliteKeyValueStore::Open(file);
    } catch (const Velmor::StorageError& e) {
        err << "bellhop: " << e.what() << '\n';
        return kBadData;
    }
    // Counted first, since no keys are left to count after DeleteAll.
    std::size_t count = store->Keys().size();
    store->DeleteAll();
    store->Commit(true);
    // One test covers both the deletion and the commit, as neither is checked on its own. Success
    // is printed only past this point.
    if (!store->LastError().empty()) {
        err << "bellhop: could not delete the progress in " << file.string() << ": "
            << store->LastError() << "; close the game if it is running and try again\n";
        return kFailed;
    }
    out << "Deleted all saved progress (" << count << (count == 1 ? " key" : " keys") << ") in "
        << file.string() << ".\n";
    return 0;
}

}  // namespace Bellhop
