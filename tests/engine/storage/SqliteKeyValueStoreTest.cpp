#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

using Velmor::SqliteKeyValueStore;

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::filesystem::path file = folder / "progress.db";

    std::unique_ptr<SqliteKeyValueStore> Open() { return SqliteKeyValueStore::Open(file); }

    // Makes a database the way another program would, with its own stamp.
    void MakeDatabase(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    static long long Pragma(const std::filesystem::path& path, const char* name) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &statement, nullptr);
        long long value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    // The one file moved aside with `tag`, checked to be the only one.
    std::filesystem::path MovedWith(const std::string& tag) {
        std::vector<std::string> moved = folder.Entries("progress.db." + tag + "-");
        EXPECT_EQ(moved.size(), 1u);
        return moved.empty() ? std::filesystem::path() : folder / moved.front();
    }
};

TEST_F(SqliteKeyValueStoreTest, ReadsSeeWritesBeforeTheFrameCommits) {
    auto store = Open();
    store->SetInt("Money", 35);
    store->SetString("saveKey", "AgAv");
    EXPECT_EQ(store->GetInt("Money"), 35);
    EXPECT_EQ(store->GetString("saveKey"), "AgAv");
    EXPECT_TRUE(store->HasPendingWrites());

    auto reader = SqliteKeyValueStore::OpenExisting(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->HasKey("Money"))
        << "another reader must not see a frame before it is committed";
    store->Commit();
    EXPECT_EQ(reader->GetInt("Money"), 35);
}

TEST_F(SqliteKeyValueStoreTest, CommittedWritesSurviveReopening) {
    {
        auto store = Open();
        store->SetInt("Money", 70);
        store->SetInt("RoomsCount", 4);
        store->RequestDurableCommit();
        store->Commit();
        store->DeleteKey("RoomsCount");
        store->Commit(true);
        EXPECT_TRUE(store->LastError().empty()) << store->LastError();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Money"), 70);
    EXPECT_FALSE(store->HasKey("RoomsCount"));
    EXPECT_TRUE(store->MovedAsideFile().empty());
}

TEST_F(SqliteKeyValueStoreTest, AFrameNotCommittedIsLostOnReopening) {
    {
        auto store = Open();
        store->SetInt("Money", 70);
        store->Commit();
        store->SetInt("Money", 105);
        store->SetInt("Kitchen", 1);
        store->DeleteAll();
        store->SetInt("FirstOpen", 1);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Money"), 70);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Money"});
}

TEST_F(SqliteKeyValueStoreTest, ANewStoreIsStampedAsOurs) {
    Open()->Commit();
    EXPECT_EQ(Pragma(file, "application_id"), SqliteKeyValueStore::kApplicationId);
    EXPECT_EQ(Pragma(file, "user_version"), SqliteKeyValueStore::kSchemaVersion);
    EXPECT_EQ(folder.Entries("progress.db."), std::vector<std::string>{})
        << "nothing may be moved aside";
}

TEST_F(SqliteKeyValueStoreTest, AnEmptyFileBecomesAStore) {
    ScratchFolder::Write(file, "");
    auto store = Open();
    store->SetInt("Money", 1);
    store->Commit();
    EXPECT_TRUE(store->MovedAsideFile().empty());
    EXPECT_EQ(Pragma(file, "application_id"), SqliteKeyValueStore::kApplicationId);
}

TEST_F(SqliteKeyValueStoreTest, AFileThatIsNotADatabaseIsMovedAsideAndKept) {
    const std::string junk =
        "these are not the bytes of a database, but someone may want them back";
    ScratchFolder::Write(file, junk);
    LogCapture log;

    auto store = Open();
    std::filesystem::path moved = MovedWith("unreadable");
    EXPECT_EQ(store->MovedAsideFile(), moved);
    EXPECT_EQ(ScratchFolder::Read(moved), junk) << "the moved file must keep its bytes";
    store->SetInt("Money", 5);
    store->Commit();
    EXPECT_TRUE(store->LastError().empty());

    auto warnings = log.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find(moved.string()), std::string::npos) << warnings[0].text;
}

TEST_F(SqliteKeyValueStoreTest, AnotherProgramsDatabaseIsMovedAsideWithItsData) {
    MakeDatabase(
        "PRAGMA application_id = 1234; CREATE TABLE notes(text); INSERT INTO notes VALUES "
        "('mine');");
    auto store = Open();
    std::filesystem::path moved = MovedWith("foreign");
    EXPECT_EQ(Pragma(moved, "application_id"), 1234);
    EXPECT_FALSE(store->HasKey("notes"));
    EXPECT_EQ(Pragma(file, "application_id"), SqliteKeyValueStore::kApplicationId);
}

TEST_F(SqliteKeyValueStoreTest, AnUnstampedDatabaseWithTablesIsForeign) {
    MakeDatabase("CREATE TABLE entries(key, value); INSERT INTO entries VALUES ('Money', 9);");
    auto store = Open();
    MovedWith("foreign");
    EXPECT_FALSE(store->HasKey("Money"));
}

TEST_F(SqliteKeyValueStoreTest, ANewerGamesStoreIsMovedAsideNotDowngraded) {
    MakeDatabase("PRAGMA application_id = " + std::to_string(SqliteKeyValueStore::kApplicationId) +
                 "; PRAGMA user_version = 2; CREATE TABLE entries(key TEXT PRIMARY KEY, value);");
    auto store = Open();
    std::filesystem::path moved = MovedWith("newer");
    EXPECT_EQ(Pragma(moved, "user_version"), 2) << "the newer file must be kept as it was";
    EXPECT_EQ(Pragma(file, "user_version"), 1);
}

TEST_F(SqliteKeyValueStoreTest, AStoreLeftByACrashWithItsStampStillInTheJournalIsOurs) {
    ScratchFolder copy;
    auto store = Open();
    store->SetInt("Money", 42);
    store->Commit();
    // Copied while open, as a crash would leave them: the stamp and the data may
    // still be only in the write-ahead journal.
    std::filesystem::copy_file(file, copy / "progress.db");
    std::filesystem::copy_file(file.string() + "-wal", copy / "progress.db-wal");

    auto recovered = SqliteKeyValueStore::Open(copy / "progress.db");
    EXPECT_TRUE(recovered->MovedAsideFile().empty())
        << "our own store must not be mistaken for a foreign file";
    EXPECT_EQ(recovered->GetInt("Money"), 42);
}

TEST_F(SqliteKeyValueStoreTest, MovingAsideNeverReplacesAnEarlierMovedFile) {
    ScratchFolder::Write(file,
                         "first unreadable "
                         "file....................................................................."
                         "..................................");
    Open();
    ScratchFolder::Write(file,
                         "second unreadable "
                         "file....................................................................."
                         ".................................");
    Open();
    std::vector<std::string> moved = folder.Entries("progress.db.unreadable-");
    ASSERT_EQ(moved.size(), 2u);
    std::set<std::string> contents{ScratchFolder::Read(folder / moved[0]).substr(0, 6),
                                   ScratchFolder::Read(folder / moved[1]).substr(0, 6)};
    EXPECT_EQ(contents, (std::set<std::string>{"first ", "second"}));
}

TEST_F(SqliteKeyValueStoreTest, OpenExistingChangesNothingOnDisk) {
    EXPECT_EQ(SqliteKeyValueStore::OpenExisting(file), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file)) << "looking must not create a store";

    ScratchFolder::Write(file,
                         "not a database at all, and it must stay where it "
                         "is...............................................");
    EXPECT_THROW(SqliteKeyValueStore::OpenExisting(file), Velmor::StorageError);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"progress.db"});
}

TEST_F(SqliteKeyValueStoreTest, AFailedCommitKeepsTheFrameForTheNextOne) {
    auto store = Open();
    store->SetInt("Money", 1);
    store->Commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Money", 2);
    store->Commit();
    EXPECT_FALSE(store->LastError().empty()) << "a locked file must be reported, not ignored";
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("Money"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->Commit();
    EXPECT_TRUE(store->LastError().empty()) << store->LastError();
    store.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 2);
}

TEST_F(SqliteKeyValueStoreTest, AFolderInPlaceOfTheFileIsAnError) {
    std::filesystem::create_directory(file);
    EXPECT_THROW(Open(), Velmor::StorageError);
}

}  // namespace
