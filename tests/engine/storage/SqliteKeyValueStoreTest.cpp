/*
 * Runs SqliteKeyValueStore against real SQLite files and checks what reaches the disk, what stays
 * pending, and what happens to files it cannot use. Most tests follow one path: plant or create a
 * file at the fixture's path, open it, write and commit, then reopen or look with a separate
 * connection. Open may move an unusable file aside and start afresh, while OpenExisting must leave
 * the disk as it is. Parameterised suites cover planted links, broken tables, unreadable values
 * and faults that strike while a store is open. Stores are closed before reopening, so that the
 * later reads come from disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <set>

#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/engine/storage/FileSizeLimit.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/PlantedStore.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

using Velmor::SqliteKeyValueStore;

// GoogleTest builds a new fixture for each test, so no test sees another's files. Stores held in a
// test body are destroyed before the fixture, which means they close before the folder is removed.
class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    // Must stay declared before the path below, whose initializer uses it.
    ScratchFolder folder;
    std::filesystem::path file = folder / "progress.db";

    // Reads the path at the time of the call, so a test may point it elsewhere first, as the
    // removed-folder test does.
    std::unique_ptr<SqliteKeyValueStore> Open() { return SqliteKeyValueStore::Open(file); }

    // Makes a database the way another program would, with its own stamp.
    void MakeDatabase(const std::string& sql) {
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void, and a failure here ends the helper but not the calling test.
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
        // Only the part up to the dash after the tag is matched, for example
        // "progress.db.foreign-"; whatever follows is the store's choice. With no match the test
        // is marked as failed but goes on with an empty path.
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

    // A second connection to the same file. The pending values live in the first store alone, so
    // this one finds Money only after the commit, and without being reopened.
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
        // RoomsCount is already on disk from the first commit, so this shows that a later commit
        // can remove a stored key as well as add one.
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
        // The last commit in this block. Everything after it is pending when the store is
        // destroyed, and closing must not write it out.
        store->Commit();
        store->SetInt("Money", 105);
        store->SetInt("Kitchen", 1);
        // If closing did commit the frame, this would wipe Money and leave only FirstOpen. Finding
        // exactly Money with 70 shows that neither the deletion nor the sets around it landed.
        store->DeleteAll();
        store->SetInt("FirstOpen", 1);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Money"), 70);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Money"});
}

TEST_F(SqliteKeyValueStoreTest, ANewStoreIsStampedAsOurs) {
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the stamp is read.
    Open()->Commit();
    EXPECT_EQ(Pragma(file, "application_id"), SqliteKeyValueStore::kApplicationId);
    EXPECT_EQ(Pragma(file, "user_version"), SqliteKeyValueStore::kSchemaVersion);
    EXPECT_EQ(folder.Entries("progress.db."), std::vector<std::string>{})
        << "nothing may be moved aside";
}

// SQLite takes a file of zero bytes for an empty database, so there is nothing to keep and nothing
// may be moved aside.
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

    // Exactly one warning, and it must give the full path of the moved file, so that its owner can
    // find it.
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
    // The id is read from the moved file, to show that the other program's database was kept and
    // that the new store's stamp went into a new file.
    EXPECT_EQ(Pragma(moved, "application_id"), 1234);
    EXPECT_FALSE(store->HasKey("notes"));
    EXPECT_EQ(Pragma(file, "application_id"), SqliteKeyValueStore::kApplicationId);
}

TEST_F(SqliteKeyValueStoreTest, AnUnstampedDatabaseWithTablesIsForeign) {
    // The application id stays at SQLite's default of 0. The table has the name and columns a
    // store uses, yet the file counts as foreign: the stamp decides, not the look of the table.
    // With our stamp and a wrong table, a file is tagged "damaged" instead.
    MakeDatabase("CREATE TABLE entries(key, value); INSERT INTO entries VALUES ('Money', 9);");
    auto store = Open();
    MovedWith("foreign");
    EXPECT_FALSE(store->HasKey("Money"));
}

TEST_F(SqliteKeyValueStoreTest, ANewerGamesStoreIsRefusedAndLeftAsItWas) {
    // Version 2 is one above what this build reads, with a table that would otherwise be usable,
    // so the version alone must cause the refusal.
    MakeDatabase(PlantedStore::OurStamp(2) + PlantedStore::kEntriesTable +
                 "INSERT INTO entries VALUES ('Money', 900);");
    const std::string before = ScratchFolder::Read(file);
    // Both functions must refuse in the same way, Open included, although it moves other unusable
    // files aside.
    for (auto open : {&SqliteKeyValueStore::Open, &SqliteKeyValueStore::OpenExisting}) {
        try {
            open(file);
            ADD_FAILURE() << "a newer game's store must not be opened";
        } catch (const Velmor::StorageError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("store version 2; this build reads version 1"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find("nothing was changed"), std::string::npos) << message;
        }
    }
    // Called without a prefix, Entries lists the whole folder, so a leftover journal file would
    // fail this too.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"progress.db"})
        << "nothing may be moved aside or created";
    EXPECT_EQ(ScratchFolder::Read(file), before);
}

TEST_F(SqliteKeyValueStoreTest, AStoreLeftByACrashWithItsStampStillInTheJournalIsOurs) {
    ScratchFolder copy;
    // Has to stay open until both files are copied. Closing the last connection normally folds the
    // journal into the database and deletes it, and then there would be no crash state to copy.
    auto store = Open();
    store->SetInt("Money", 42);
    store->Commit();
    // Copied while open, as a crash would leave them: the stamp and the data may
    // still be only in the write-ahead journal.
    std::filesystem::copy_file(file, copy / "progress.db");
    // The -shm file is not copied, because SQLite can rebuild that index from the journal.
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
    // Moves the first junk file aside and leaves a fresh store in its place, which the next Write
    // overwrites with different junk.
    Open();
    ScratchFolder::Write(file,
                         "second unreadable "
                         "file....................................................................."
                         ".................................");
    Open();
    std::vector<std::string> moved = folder.Entries("progress.db.unreadable-");
    ASSERT_EQ(moved.size(), 2u);
    // The order of the two names is not assumed, so the first six characters go into a set: "first
    // " with its space, and "second". Had one file replaced the other, one of the two would be
    // missing.
    std::set<std::string> contents{ScratchFolder::Read(folder / moved[0]).substr(0, 6),
                                   ScratchFolder::Read(folder / moved[1]).substr(0, 6)};
    EXPECT_EQ(contents, (std::set<std::string>{"first ", "second"}));
}

TEST_F(SqliteKeyValueStoreTest, OpenExistingChangesNothingOnDisk) {
    // A missing file gives a null pointer, while a file that is there but unusable throws. Callers
    // have to handle both.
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
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the store's
    // next commit cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Money", 2);
    store->Commit();
    EXPECT_FALSE(store->LastError().empty()) << "a locked file must be reported, not ignored";
    EXPECT_TRUE(store->HasPendingWrites());
    // The file still holds 1; the 2 comes from the pending writes, which the failed commit must
    // not drop.
    EXPECT_EQ(store->GetInt("Money"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again before this call, so the value that reaches the disk is the one kept
    // from the failed commit.
    store->Commit();
    EXPECT_TRUE(store->LastError().empty()) << store->LastError();
    store.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 2);
}

TEST_F(SqliteKeyValueStoreTest, AFolderInPlaceOfTheFileIsAnError) {
    // A folder at the store's path must raise an error; Open may not treat it as an unreadable
    // file and carry on with a new store.
    std::filesystem::create_directory(file);
    EXPECT_THROW(Open(), Velmor::StorageError);
}

TEST_F(SqliteKeyValueStoreTest, TheStoreAndItsJournalFilesArePrivate) {
    // With no umask to help, the modes must come from the store itself.
    const mode_t previous = umask(0);
    auto store = Open();
    // The umask belongs to the whole process, so it is put back as soon as the store is open.
    umask(previous);
    store->SetInt("Money", 3);
    store->Commit();
    for (const char* name : {"progress.db", "progress.db-wal", "progress.db-shm"}) {
        // The store is still open here on purpose: SQLite normally deletes the -wal and -shm files
        // when the last connection closes.
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_EQ(std::filesystem::status(folder / name).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << name;
    }
}

TEST_F(SqliteKeyValueStoreTest, ABlobHoldingTextReadsAsThatText) {
    // The cast stores the same bytes with the BLOB type. GetString must accept them without a
    // warning, whereas a BLOB asked for as a number is reported, as the unreadable-value cases
    // show.
    MakeDatabase(PlantedStore::OurStamp() + PlantedStore::kEntriesTable +
                 "INSERT INTO entries VALUES ('room-2', CAST('room-2' AS BLOB));");
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetString("room-2"), "room-2");
    EXPECT_TRUE(store->HasKey("room-2"));
    EXPECT_TRUE(log.AtLeast(spdlog::level::warn).empty());
}

// A file planted in place of one of the store's own.
struct PlantedLink {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    const char* linkName;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it, the raw bytes of the struct would be printed.
void PrintTo(const PlantedLink& row, std::ostream* out) {
    *out << row.name;
}

class SqliteKeyValueStorePlantedLink : public SqliteKeyValueStoreTest,
                                       public ::testing::WithParamInterface<PlantedLink> {};

TEST_P(SqliteKeyValueStorePlantedLink, IsRefusedByNameAndNeverWrittenThrough) {
    ScratchFolder elsewhere;
    const std::filesystem::path target = elsewhere / "someone-elses-file";
    // The target is empty because an empty file at the store's path is normally turned into a
    // store. Following the link would therefore succeed and leave bytes here.
    ScratchFolder::Write(target, "");
    if (std::string(GetParam().linkName) != "progress.db") {
        Open()->Commit();  // a real store beside the link
    }
    const std::filesystem::path link = folder / GetParam().linkName;
    // Does nothing when the name is not there, as in the Database case, where no store was made.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    // Taken after the link is in place, so the link itself has to survive both attempts.
    const std::vector<std::string> before = folder.Entries();

    for (auto open : {&SqliteKeyValueStore::Open, &SqliteKeyValueStore::OpenExisting}) {
        try {
            open(file);
            ADD_FAILURE() << "a store must not open through a link";
        } catch (const Velmor::StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(link.string() + " is a symbolic link"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(ScratchFolder::Read(target), "") << "the link's target was written";
    // Catches a journal created beside the target, which comparing the target's bytes would miss.
    EXPECT_EQ(elsewhere.Entries(), std::vector<std::string>{"someone-elses-file"});
    EXPECT_EQ(folder.Entries(), before) << "nothing may be moved or created";
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteKeyValueStorePlantedLink,
                         ::testing::Values(PlantedLink{"Database", "progress.db"},
                                           PlantedLink{"WriteAheadLog", "progress.db-wal"},
                                           PlantedLink{"SharedMemoryIndex", "progress.db-shm"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A file with our stamp whose table is not the one we make.
struct BrokenTable {
    const char* name;
    // Runs after our stamp has been set, so the file is recognised as ours and only its table is
    // wrong.
    std::string sql;
};

void PrintTo(const BrokenTable& row, std::ostream* out) {
    *out << row.name;
}

class SqliteKeyValueStoreBrokenTable : public SqliteKeyValueStoreTest,
                                       public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(SqliteKeyValueStoreBrokenTable, IsADamagedStoreMovedAsideForAFreshOne) {
    MakeDatabase(PlantedStore::OurStamp() + GetParam().sql);
    // Checked before Open, which moves the file away. OpenExisting meets the same damage but must
    // throw and leave the file in place.
    EXPECT_THROW(SqliteKeyValueStore::OpenExisting(file), Velmor::StorageError);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"progress.db"});

    LogCapture log;
    auto store = Open();
    std::filesystem::path moved = MovedWith("damaged");
    EXPECT_EQ(store->MovedAsideFile(), moved);
    EXPECT_EQ(Pragma(moved, "application_id"), SqliteKeyValueStore::kApplicationId)
        << "the moved file must be kept as it was";
    store->SetInt("Money", 5);
    store->Commit();
    EXPECT_TRUE(store->LastError().empty()) << store->LastError();
    auto warnings = log.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find(moved.string()), std::string::npos) << warnings[0].text;
}

// Each case takes away one thing a usable table needs: the table itself, its column names, its
// exact set of columns, or its primary key.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteKeyValueStoreBrokenTable,
    ::testing::Values(BrokenTable{"NoEntriesTable", "CREATE TABLE notes(text);"},
                      BrokenTable{"EntriesWithOtherColumns",
                                  "CREATE TABLE entries(name TEXT PRIMARY KEY, data);"},
                      BrokenTable{"EntriesWithAnExtraColumn",
                                  "CREATE TABLE entries(key TEXT PRIMARY KEY, value, extra);"},
                      BrokenTable{"EntriesWithoutAPrimaryKey",
                                  "CREATE TABLE entries(key, value);"}),
    [](const auto& row) { return std::string(row.param.name); });

// A committed value that the read asking for it cannot use.
struct UnreadableValue {
    const char* name;
    // An SQL expression placed straight into the INSERT. The value column has no declared type, so
    // SQLite stores the result as it is: 12.5 stays a real number and '...' stays text.
    std::string sqlValue;
    bool readAsText;        // GetString rather than GetInt
    std::string shown;      // a part of the warning
    std::string keptBytes;  // the kept-aside copy
};

void PrintTo(const UnreadableValue& row, std::ostream* out) {
    *out << row.name;
}

class SqliteKeyValueStoreUnreadableValue : public SqliteKeyValueStoreTest,
                                           public ::testing::WithParamInterface<UnreadableValue> {
protected:
    // Brings both kinds of read down to one result: -7 means the fallback came back. GetInt gets
    // -7 as its fallback directly; for text, getting "none" back becomes -7 and anything else
    // becomes 0.
    int Read(const SqliteKeyValueStore& store) const {
        return GetParam().readAsText ? (store.GetString("Money", "none") == "none" ? -7 : 0)
                                     : store.GetInt("Money", -7);
    }
    std::vector<std::string> Kept() const { return folder.Entries("Money-damaged-"); }
};

TEST_P(SqliteKeyValueStoreUnreadableValue, IsReportedOnceKeptAsideAndReadAsMissing) {
    MakeDatabase(PlantedStore::OurStamp() + PlantedStore::kEntriesTable +
                 "INSERT INTO entries VALUES ('Money', " + GetParam().sqlValue + ");");
    LogCapture log;
    {
        auto store = Open();
        EXPECT_EQ(Read(*store), -7) << "an unreadable value must read as missing";
        EXPECT_EQ(Read(*store), -7);
        auto warnings = log.AtLeast(spdlog::level::warn);
        // Counted after two reads of the same key, so the second must neither warn again nor make
        // another copy.
        ASSERT_EQ(warnings.size(), 1u) << "one message, however often the key is read";
        EXPECT_NE(warnings[0].text.find("\"Money\""), std::string::npos) << warnings[0].text;
        EXPECT_NE(warnings[0].text.find(GetParam().shown), std::string::npos) << warnings[0].text;
        std::vector<std::string> kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(warnings[0].text.find(kept[0]), std::string::npos) << warnings[0].text;
        EXPECT_EQ(ScratchFolder::Read(folder / kept[0]), GetParam().keptBytes);
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"Money"})
            << "reading must not delete the stored value";
    }
    // A new store has no memory of the earlier report, so it must avoid a second copy by what is
    // already on disk.
    Read(*Open());
    EXPECT_EQ(Kept().size(), 1u) << "a restart with the same value must not pile up copies";

    auto reader = SqliteKeyValueStore::OpenExisting(file);
    // Listed after the reader is open, so files that opening may create are not blamed on the
    // read.
    const std::vector<std::string> before = folder.Entries();
    EXPECT_EQ(Read(*reader), -7);
    EXPECT_EQ(folder.Entries(), before) << "a read-only look must keep nothing aside";
}

// 10000000000 is above 2147483647, the largest 32-bit int. The BLOB's length of 3 is given because
// its first byte is zero, and its literal is split because "A" would otherwise be read as part of
// the hex escape. The escape character appears as \x1b in the warning but stays raw in the kept
// copy. Of 300 letters the warning shows 80 and the full size, while the copy has them all. NULL
// still gets a copy, an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteKeyValueStoreUnreadableValue,
    ::testing::Values(UnreadableValue{"NumberOutOfRange", "10000000000", false,
                                      "10000000000, out of range", "10000000000"},
                      UnreadableValue{"RealNumber", "12.5", false, "the real number 12.5", "12.5"},
                      UnreadableValue{"Blob", "x'00ff41'", false, "a BLOB of 3 bytes (x'00ff41')",
                                      std::string("\0\xff"
                                                  "A",
                                                  3)},
                      UnreadableValue{"Null", "NULL", false, "NULL", ""},
                      UnreadableValue{"TextWhereANumberBelongs", "'12' || char(27) || '[2J'", false,
                                      "the text \"12\\x1b[2J\" where a number belongs",
                                      "12\x1b[2J"},
                      UnreadableValue{"LongTextIsCut", "'" + std::string(300, 'y') + "'", false,
                                      std::string(80, 'y') + "\"... (300 bytes)",
                                      std::string(300, 'y')},
                      UnreadableValue{"NumberWhereTextBelongs", "5", true,
                                      "the number 5 where text belongs", "5"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SqliteKeyValueStoreTest, AStoreThatCannotBeWrittenIsRefusedAtStart) {
    Open()->Commit();
    // Made after the store is closed and undone before the fixture removes the folder.
    PlantedStore::ReadOnlyFile readOnly(file);
    if (!readOnly.Made()) {
        GTEST_SKIP() << PlantedStore::ReadOnlyFile::kCannot;
    }
    try {
        Open();
        ADD_FAILURE() << "a store that takes no writes must not start a game";
    } catch (const Velmor::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
}

TEST_F(SqliteKeyValueStoreTest, ADiskThatFillsMidRunKeepsTheWritesAndRetriesUntilTheyCommit) {
    auto store = Open();
    store->SetInt("Money", 1);
    store->Commit();
    LogCapture log;
    {
        // The limit equals the journal's present size, so the journal cannot grow while this
        // object lives.
        FileSizeLimit full(std::filesystem::file_size(file.string() + "-wal"));
        store->SetString("room-1", std::string(20000, 'r'));
        store->SetInt("Money", 2);
        // Commits three times with no new writes in between, as a running game would; the log must
        // still hold a single error afterwards.
        for (int frame = 0; frame < 3; ++frame) {
            store->Commit();
        }
        EXPECT_FALSE(store->LastError().empty()) << "a full disk must be reported";
        EXPECT_TRUE(store->HasPendingWrites()) << "the frame's writes must be kept";
        EXPECT_FALSE(store->SaveProblem().empty()) << "the player must be told";
        EXPECT_EQ(store->GetInt("Money"), 2) << "reads must still see the kept writes";
    }
    EXPECT_EQ(log.AtLeast(spdlog::level::err).size(), 1u) << "said once, not every frame";
    // The limit ended with the block above. No value is set again, so this commit can only write
    // what was kept.
    store->Commit();
    EXPECT_TRUE(store->LastError().empty()) << store->LastError();
    EXPECT_TRUE(store->SaveProblem().empty());
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Money"), 2);
    EXPECT_EQ(reopened->GetString("room-1").size(), 20000u);
}

// A fault put on the store's file while the game runs; undone when it goes.
// `Made` is false where this machine cannot make it.
class MidRunFault {
public:
    // Faults are held through a pointer to this base and undone in the derived destructors, so
    // this one must be virtual for the undoing to run.
    virtual ~MidRunFault() = default;
    virtual bool Made() const { return true; }
};

class ReadOnlyFault final : public MidRunFault {
public:
    explicit ReadOnlyFault(const std::filesystem::path& file) : _readOnly(file) {}
    bool Made() const override { return _readOnly.Made(); }

private:
    PlantedStore::ReadOnlyFile _readOnly;
};

// Another file moved to the store's name (a backup copied back over it).
class ReplacedFault final : public MidRunFault {
public:
    // Renaming changes only the name: a store that already has the file open still reaches the old
    // one, so it has to notice that its path now leads elsewhere.
    explicit ReplacedFault(const std::filesystem::path& file) : _file(file) {
        std::filesystem::rename(file, file.string() + ".mine");
        ScratchFolder::Write(file, "not yours");
    }
    // Only the other file is removed; the original keeps its ".mine" name. The path is therefore
    // empty at the next commit, and the store has to put a complete file there itself.
    ~ReplacedFault() override {
        EXPECT_EQ(ScratchFolder::Read(_file), "not yours") << "the other file was written";
        std::filesystem::remove(_file);
    }

private:
    std::filesystem::path _file;
};

struct HeldWritesRow {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to.
    std::unique_ptr<MidRunFault> (*make)(const std::filesystem::path& file);
    // Looked for in both SaveProblem and the logged error, so the two must share this wording.
    const char* says;
};

void PrintTo(const HeldWritesRow& row, std::ostream* out) {
    *out << row.name;
}

class SqliteKeyValueStoreHeldWrites : public SqliteKeyValueStoreTest,
                                      public ::testing::WithParamInterface<HeldWritesRow> {};

TEST_P(SqliteKeyValueStoreHeldWrites, AreSaidOnceKeptAndCommittedOnceTheFileIsBack) {
    auto store = Open();
    store->SetInt("Money", 1);
    store->SetInt("RoomsCount", 2);
    store->Commit();
    LogCapture log;
    {
        // Lives only in this block, so the fault is gone before the commit that must succeed.
        std::unique_ptr<MidRunFault> fault = GetParam().make(file);
        if (!fault->Made()) {
            GTEST_SKIP() << PlantedStore::ReadOnlyFile::kCannot;
        }
        for (int frame = 0; frame < 5; ++frame) {
            // Frames 0 to 4 set 10 to 14, so 14 is the value that has to be read back and finally
            // saved.
            store->SetInt("Money", 10 + frame);
            store->RequestDurableCommit();
            store->Commit();
        }
        EXPECT_TRUE(store->HasPendingWrites()) << "the writes must be held, not dropped";
        EXPECT_NE(store->SaveProblem().find(GetParam().says), std::string::npos)
            << store->SaveProblem();
        EXPECT_EQ(store->GetInt("Money"), 14) << "reads must still see the held writes";
    }
    const auto errors = log.AtLeast(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u) << "said once, not every frame";
    EXPECT_NE(errors[0].text.find(GetParam().says), std::string::npos) << errors[0].text;
    store->Commit();
    EXPECT_TRUE(store->SaveProblem().empty()) << store->SaveProblem();
    EXPECT_FALSE(store->HasPendingWrites());
    store.reset();
    // RoomsCount was committed before the fault and never set again. In the replaced-file case,
    // writing only the held Money to a new file would lose it.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Money"), 14);
    EXPECT_EQ(reopened->GetInt("RoomsCount"), 2) << "what was committed before must be kept";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteKeyValueStoreHeldWrites,
    ::testing::Values(HeldWritesRow{"MadeReadOnly",
                                    [](const std::filesystem::path& file) {
                                        // The conversion to the base pointer is spelled out so
                                        // that the lambda's return type matches the one in the
                                        // function pointer; otherwise the lambda would not
                                        // convert.
                                        return std::unique_ptr<MidRunFault>(
                                            std::make_unique<ReadOnlyFault>(file));
                                    },
                                    "read-only"},
                      HeldWritesRow{"AnotherFileInItsPlace",
                                    [](const std::filesystem::path& file) {
                                        return std::unique_ptr<MidRunFault>(
                                            std::make_unique<ReplacedFault>(file));
                                    },
                                    "another file has taken its place"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SqliteKeyValueStoreTest, AFolderRemovedMidRunIsMadeAgainWithEverythingCommitted) {
    const std::filesystem::path inner = folder / "data" / "bellhop";
    std::filesystem::create_directories(inner);
    file = inner / "progress.db";
    auto store = Open();
    store->SetInt("RoomsCount", 3);
    store->SetString("saveKey", "{\"record\":1}");
    store->Commit();
    store->SetInt("Money", 7);
    store->Commit();
    // Deletes the database and its journals under the open store. On POSIX systems an open file
    // stays writable after its name is gone, so a commit could appear to work and yet save nothing
    // that can be found again.
    std::filesystem::remove_all(folder / "data");

    LogCapture log;
    store->SetInt("Money", 8);
    store->Commit();
    EXPECT_TRUE(store->SaveProblem().empty()) << store->SaveProblem();
    ASSERT_TRUE(std::filesystem::exists(file));
    // Checks the outer folder, which the test first made with default permissions; the one the
    // store makes again must be open to its owner alone.
    EXPECT_EQ(std::filesystem::status(folder / "data").permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto warnings = log.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("was removed"), std::string::npos) << warnings[0].text;

    // A second commit after the recovery shows that the store has moved to the new file for good
    // and does not go on writing to the deleted one.
    store->SetInt("Money", 9);
    store->Commit();
    store.reset();
    EXPECT_EQ(Pragma(file, "application_id"), SqliteKeyValueStore::kApplicationId);
    auto reopened = Open();
    // This and saveKey were committed before the removal and not set since, so the new file must
    // hold the whole contents and not just the latest frame.
    EXPECT_EQ(reopened->GetInt("RoomsCount"), 3);
    EXPECT_EQ(reopened->GetString("saveKey"), "{\"record\":1}");
    EXPECT_EQ(reopened->GetInt("Money"), 9) << "writes after the new file took over were lost";
}

}  // namespace
