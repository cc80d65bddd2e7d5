/*
 * Checks how progress is saved to and loaded from a key-value store, above all when the entry
 * under "saveKey" cannot be read as a record. The record is then rebuilt from separate keys such
 * as "RoomsCount" and "Kitchen", the damaged text is copied to a file in the given folder, the
 * entry itself stays as it was, and one warning is logged. The damage tests plant an entry, load,
 * and look at the outcome in the record, the folder, the store or the log. A SQLite file replaces
 * the in-memory store where the entry must be planted as a raw SQL value.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "framework/Base64.h"
#include "framework/PlayerDataFormat.h"
#include "framework/ProgressStore.h"
#include "framework/SaveExtension.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/PlantedStore.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

using Quorvel::PlayerData;

// GoogleTest builds a new fixture for each test, so the store, folder and log start afresh and the
// counts of files and warnings belong to that test alone.
class ProgressStoreTest : public ::testing::Test {
protected:
    Velmor::MemoryKeyValueStore store;
    ScratchFolder folder;
    LogCapture log;

    std::vector<std::string> DamagedFiles() const { return folder.Entries("saveKey-damaged-"); }
};

TEST_F(ProgressStoreTest, FirstLaunchLoadsTheDefaultQuietly) {
    EXPECT_EQ(Quorvel::LoadProgress(store, folder.Path()), PlayerData{});
    EXPECT_TRUE(log.AtLeast(spdlog::level::warn).empty());
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(ProgressStoreTest, ASavedRecordLoadsBackAfterARestart) {
    PlayerData saved;
    saved.RoomsOpenedCount = 4;
    saved.KitchenUnlocked = true;
    saved.HasEntered = true;
    Quorvel::SaveProgress(store, saved);
    // Read before Commit, because saving only asks for durability; whether the commit honoured the
    // request is checked after it.
    EXPECT_TRUE(store.DurableCommitRequested()) << "a progress save must ask for a durable commit";
    store.Commit();
    EXPECT_TRUE(store.LastCommitWasDurable());

    EXPECT_EQ(Quorvel::LoadProgress(store, folder.Path()), saved);
    EXPECT_TRUE(store.GetString("saveKey").size() > 0);
}

TEST_F(ProgressStoreTest, LoadReturnsTheDefaultUntouchedWhenMissing) {
    PlayerData fallback;
    // Makes the fallback differ from a default PlayerData, so the two results below can be told
    // apart: the fallback when the key is missing, the stored default record once there is one.
    fallback.TutorialIsCompleted = true;
    auto loaded = Quorvel::SaveExtension::Load(store, "saveKey", fallback);
    EXPECT_EQ(loaded.Status, Quorvel::SaveExtension::LoadStatus::Missing);
    EXPECT_EQ(loaded.Value, fallback);

    Quorvel::SaveExtension::Save(store, PlayerData{}, "saveKey");
    loaded = Quorvel::SaveExtension::Load(store, "saveKey", fallback);
    EXPECT_EQ(loaded.Status, Quorvel::SaveExtension::LoadStatus::Loaded);
    EXPECT_EQ(loaded.Value, PlayerData{}) << "a stored record replaces the default";
}

struct DamagedText {
    const char* name;
    std::string text;
    // Set: the entry is planted in a real store as this SQL value (`text` is
    // then what the store holds it as), not written as text.
    std::string sqlValue = {};
};

void PrintTo(const DamagedText& row, std::ostream* out) {
    *out << row.name;
}

// Builds the Base64 text of a damaged record. `changes` and `drop` use offsets of the intact 308
// bytes, so the changes must come before the erase moves anything. `keep` is applied last and
// counts what is left.
std::string Corrupted(std::size_t keep,
                      std::vector<std::pair<std::size_t, std::uint8_t>> changes = {},
                      std::optional<std::size_t> drop = std::nullopt) {
    PlayerData record;
    // Differs from the 3 rooms in the "RoomsCount" key, so a load that wrongly used the damaged
    // record would show 9.
    record.RoomsOpenedCount = 9;
    std::vector<std::uint8_t> bytes = Quorvel::EncodeRecord(record);
    for (auto [at, value] : changes) {
        bytes[at] = value;
    }
    if (drop) {
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(*drop));
    }
    // The minimum stops resize from adding zero bytes: a `keep` of 999 means the whole record.
    bytes.resize(std::min(keep, bytes.size()));
    return Quorvel::EncodeBase64(bytes);
}

class ProgressStoreDamaged : public ProgressStoreTest,
                             public ::testing::WithParamInterface<DamagedText> {};

// The entry under "saveKey" as the store holds it, read or not.
std::string StoredForm(const Velmor::KeyValueStore& store) {
    // An entry can be a string, an integer, or something the store reports as unreadable. The last
    // fallback keeps a missing entry distinct from one whose text is empty, as in the "Null" case.
    if (auto value = store.Get("saveKey")) {
        return value->isString ? value->stringValue : std::to_string(value->intValue);
    }
    auto unreadable = store.Unreadable("saveKey");
    return unreadable ? unreadable->storedText : "(missing)";
}

TEST_P(ProgressStoreDamaged, StartsFromTheProgressKeysAndKeepsTheText) {
    const std::string& text = GetParam().text;
    // Declared out here so that the opened store outlives the branch; `target` only points into
    // it.
    std::unique_ptr<Velmor::SqliteKeyValueStore> planted;
    Velmor::KeyValueStore* target = &store;
    if (!GetParam().sqlValue.empty()) {
        PlantedStore::Database(folder / "progress.db",
                               PlantedStore::OurStamp() + PlantedStore::kEntriesTable +
                                   "INSERT INTO entries VALUES ('saveKey', " + GetParam().sqlValue +
                                   ");");
        planted = Velmor::SqliteKeyValueStore::Open(folder / "progress.db");
        target = planted.get();
    } else {
        store.SetString("saveKey", text);
    }
    target->SetInt("RoomsCount", 3);
    target->SetInt("Kitchen", 1);
    target->Commit();

    PlayerData loaded = Quorvel::LoadProgress(*target, folder.Path());

    PlayerData expected;
    expected.RoomsOpenedCount = 3;
    expected.KitchenUnlocked = true;
    // No key says this directly: it follows from "RoomsCount" being 3, which is at least 1.
    expected.TutorialIsCompleted = true;
    expected.HasEntered = true;
    EXPECT_EQ(loaded, expected) << "the next save must not roll bought rooms, the kitchen or the "
                                   "finished tutorial back";

    std::vector<std::string> kept = DamagedFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].ends_with(".txt")) << kept[0];
    // Compares the copy with the planted text exactly, so even an empty or binary entry has to be
    // kept unchanged.
    EXPECT_EQ(ScratchFolder::Read(folder / kept[0]), text);
    EXPECT_EQ(StoredForm(*target), text) << "loading writes nothing back";

    auto warnings = log.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u) << "exactly one message for a damaged record";
    EXPECT_NE(warnings[0].text.find(kept[0]), std::string::npos) << warnings[0].text;
    EXPECT_NE(
        warnings[0].text.find("tutorial completed (completed when \"RoomsCount\" is at least 1)"),
        std::string::npos)
        << warnings[0].text;
}

// Offsets 7 to 10 hold the type name's character count, lowest byte first: ff ff ff 7f is
// 2147483647 and four ff bytes are -1. Keeping 307 bytes loses just the end code, and dropping
// byte 100 shifts everything after the middle of the first field's name. The blob's text is given
// with its length of 3, since its second byte is zero and would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressStoreDamaged,
    ::testing::Values(
        DamagedText{"BadBase64", "this is not base64!"}, DamagedText{"EmptyText", ""},
        DamagedText{"Truncated", Corrupted(120)},
        DamagedText{"HugeCharacterCount",
                    Corrupted(999, {{7, 0xff}, {8, 0xff}, {9, 0xff}, {10, 0x7f}})},
        DamagedText{"NegativeCharacterCount",
                    Corrupted(999, {{7, 0xff}, {8, 0xff}, {9, 0xff}, {10, 0xff}})},
        // "GuestCollectedCount" spelt with a lower-case g: the first field is not where it must be.
        DamagedText{"WrongFieldName", Corrupted(999, {{75, 'g'}})},
        DamagedText{"MissingEndCode", Corrupted(307)},
        DamagedText{"OneByteMissingInside", Corrupted(999, {}, 100)},
        DamagedText{"BinaryBlob", std::string("\x02\0\xff", 3), "x'0200ff'"},
        DamagedText{"RealNumber", "12.5", "12.5"},
        DamagedText{"NumberOutOfRange", "10000000000", "10000000000"},
        DamagedText{"Null", "", "NULL"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProgressStoreTest, ARecordStoredAsABlobLoadsAsItsText) {
    PlayerData saved;
    saved.RoomsOpenedCount = 6;
    saved.HasEntered = true;
    // The blob holds the same characters as the text form, so its type alone must not count as
    // damage. Base64 has no quote character, so the text can stand in the SQL literal as it is.
    PlantedStore::Database(folder / "progress.db",
                           PlantedStore::OurStamp() + PlantedStore::kEntriesTable +
                               "INSERT INTO entries VALUES ('saveKey', CAST('" +
                               Quorvel::EncodeSaveText(saved) + "' AS BLOB));");
    auto planted = Velmor::SqliteKeyValueStore::Open(folder / "progress.db");
    EXPECT_EQ(Quorvel::LoadProgress(*planted, folder.Path()), saved);
    EXPECT_TRUE(log.AtLeast(spdlog::level::warn).empty());
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(ProgressStoreTest, AnIntegerUnderTheKeyIsDamagedToo) {
    // The store can read this entry, but a number is no record text, so it takes the same path as
    // damaged text.
    store.SetInt("saveKey", 12);
    store.SetInt("Restroom", 1);
    store.SetInt("RoomsCount", 1);
    PlayerData loaded = Quorvel::LoadProgress(store, folder.Path());
    EXPECT_TRUE(loaded.RestroomUnlocked);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    auto warnings = log.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find(": 1 room, kitchen"), std::string::npos) << warnings[0].text;
}

TEST_F(ProgressStoreTest, ANegativeRoomsCountKeySeedsZero) {
    // A lone "!" is not Base64, which forces the load to fall back on the keys. The count of -4 is
    // raised to 0, and 0 is below the 1 room that marks the tutorial as completed.
    store.SetString("saveKey", "!");
    store.SetInt("RoomsCount", -4);
    const PlayerData loaded = Quorvel::LoadProgress(store, folder.Path());
    EXPECT_EQ(loaded.RoomsOpenedCount, 0);
    EXPECT_FALSE(loaded.TutorialIsCompleted) << "no room bought from the wallet: play the tutorial";
}

TEST_F(ProgressStoreTest, TheSameDamagedTextIsKeptOnceAndOthersNeverReplaceIt) {
    store.SetString("saveKey", "first damage");
    Quorvel::LoadProgress(store, folder.Path());
    Quorvel::LoadProgress(store, folder.Path());
    EXPECT_EQ(DamagedFiles().size(), 1u)
        << "restarting with the same damage must not pile up copies";

    store.SetString("saveKey", "other damage");
    Quorvel::LoadProgress(store, folder.Path());
    std::vector<std::string> kept = DamagedFiles();
    ASSERT_EQ(kept.size(), 2u);
    // Compared as a set, so the test does not depend on which file is listed first.
    std::set<std::string> contents{ScratchFolder::Read(folder / kept[0]),
                                   ScratchFolder::Read(folder / kept[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first damage", "other damage"}));
}

TEST_F(ProgressStoreTest, AFolderThatCannotTakeTheCopyStillLoads) {
    store.SetString("saveKey", "damaged");
    store.SetInt("RoomsCount", 2);
    PlayerData loaded = Quorvel::LoadProgress(store, folder / "missing-folder");
    EXPECT_EQ(loaded.RoomsOpenedCount, 2);
    // Still a single warning: the failed copy must not add a message of its own.
    ASSERT_EQ(log.AtLeast(spdlog::level::warn).size(), 1u);
}

}  // namespace
