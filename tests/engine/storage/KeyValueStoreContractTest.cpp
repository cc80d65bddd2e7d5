/*
 * Holds the in-memory and the SQLite store to the same promises by running each test once per
 * store type. A maker opens a fresh store for each test, and the tests talk to it only through the
 * KeyValueStore interface. Several check the same reads before and after Commit, because pending
 * writes must already be visible and committing must not change the answers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace {

using Velmor::KeyValueStore;

// What every store promises, whether it lives in memory or on disk.
struct MemoryStoreMaker {
    std::unique_ptr<KeyValueStore> Make() {
        return std::make_unique<Velmor::MemoryKeyValueStore>();
    }
};

struct SqliteStoreMaker {
    ScratchFolder folder;
    std::unique_ptr<KeyValueStore> Make() {
        return Velmor::SqliteKeyValueStore::Open(folder / "progress.db");
    }
};

template <class Maker>
class KeyValueStoreContract : public ::testing::Test {
protected:
    // The order of these two matters: the store is made from the maker and destroyed before it, so
    // the database is closed before its scratch folder goes.
    Maker maker;
    std::unique_ptr<KeyValueStore> made = maker.Make();
};

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
class MakerNames {
public:
    template <class T>
    static std::string GetName(int) {
        // Whatever is not the memory maker is named Sqlite, so a third maker needs a branch of its
        // own.
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(KeyValueStoreContract, Makers, MakerNames);

TYPED_TEST(KeyValueStoreContract, MissingKeysAndOtherKindsReadAsTheFallback) {
    // Inside a typed test the fixture is a dependent base, so its members are found only through
    // this->.
    KeyValueStore& store = *this->made;
    EXPECT_EQ(store.GetInt("Money", 7), 7);
    EXPECT_EQ(store.GetString("saveKey", "none"), "none");
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_FALSE(store.Get("Money").has_value());

    store.SetInt("Money", 120);
    store.SetString("room-1", "room-1");
    EXPECT_EQ(store.GetString("Money", "fallback"), "fallback")
        << "an integer entry must not read as text";
    EXPECT_EQ(store.GetInt("room-1", -3), -3) << "a string entry must not read as a number";
}

TYPED_TEST(KeyValueStoreContract, ValuesReadBackExactly) {
    KeyValueStore& store = *this->made;
    // Spelled as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
    // written as one literal.
    store.SetInt("Money", -2147483647 - 1);
    store.SetInt("StackDone", -1);
    // The length is given because the text contains a zero byte; without it the string would end
    // after "nul".
    std::string awkward("nul\0byte, 'quote'; DROP TABLE entries; --", 41);
    store.SetString(awkward, awkward);
    store.SetString("empty", "");
    store.Commit();

    EXPECT_EQ(store.GetInt("Money"), -2147483647 - 1);
    EXPECT_EQ(store.GetInt("StackDone"), -1);
    EXPECT_EQ(store.GetString(awkward), awkward)
        << "keys and values must be bound, not spliced into SQL";
    ASSERT_TRUE(store.Get("empty").has_value());
    EXPECT_TRUE(store.Get("empty")->isString);
    EXPECT_EQ(store.Get("empty")->stringValue, "");
}

TYPED_TEST(KeyValueStoreContract, ReplacingChangesTheKind) {
    KeyValueStore& store = *this->made;
    store.SetInt("k", 5);
    store.Commit();
    // Replaces an entry that is already committed, so the pending text must hide the stored
    // number.
    store.SetString("k", "five");
    EXPECT_EQ(store.GetString("k"), "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.Commit();
    EXPECT_EQ(store.GetString("k"), "five");
}

TYPED_TEST(KeyValueStoreContract, KeysAreListedInAscendingOrderAfterDeletes) {
    KeyValueStore& store = *this->made;
    for (const char* key : {"b", "a", "PART_2", "c", "Money"}) {
        store.SetInt(key, 1);
    }
    store.Commit();
    store.DeleteKey("c");
    store.SetInt("aa", 2);
    // Order is by byte value, so capitals come before small letters, and "a" before the longer
    // "aa". The first check sees the delete and "aa" still pending.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Money", "PART_2", "a", "aa", "b"}));
    store.Commit();
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Money", "PART_2", "a", "aa", "b"}));
    EXPECT_FALSE(store.HasKey("c"));
}

TYPED_TEST(KeyValueStoreContract, DeleteAllThenWriteKeepsOnlyTheNewWrites) {
    KeyValueStore& store = *this->made;
    store.SetInt("Money", 10);
    store.SetInt("RoomsCount", 2);
    store.Commit();
    store.DeleteAll();
    // Written after the wipe, so Commit must keep this value and not let the pending delete take
    // it too.
    store.SetInt("Money", 3);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Money"});
    EXPECT_EQ(store.GetInt("RoomsCount", -1), -1);
    store.Commit();
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Money"});
    EXPECT_EQ(store.GetInt("Money"), 3);
}

}  // namespace
