#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/SqliteKeyValueStore.h"

// Stores planted the way another program (or a damaged disk) would leave them.
namespace PlantedStore {

// The stamp our own stores carry, for SQL that makes one by hand.
inline std::string OurStamp(int version = Velmor::SqliteKeyValueStore::kSchemaVersion) {
    return "PRAGMA application_id = " +
           std::to_string(Velmor::SqliteKeyValueStore::kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(version) + ";";
}

inline constexpr const char* kEntriesTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Runs `sql` on the database at `file`, creating it when missing.
inline void Database(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One of our stores whose every write-ahead frame is 64 KiB: with a small limit
// on the size of files the game may write, it opens but cannot grow its journal.
inline void StoreWithLargePages(const std::filesystem::path& file) {
    Database(file, "PRAGMA page_size = 65536; PRAGMA journal_mode = WAL;" +
                       std::string(kEntriesTable) + OurStamp());
}
// Bytes of one write-ahead frame of StoreWithLargePages plus the journal's
// header; the -shm index takes 32 KiB.
inline constexpr long kLargePageFrameBytes = 32 + 24 + 65536;

// Makes `file` read-only for the lifetime of this object. chmod does not stop
// root, so there the immutable attribute is tried; Made() says whether either worked.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::filesystem::path file) : _file(std::move(file)) {
        chmod(_file.c_str(), 0400);
        if (access(_file.c_str(), W_OK) != 0) {
            _made = true;
            return;
        }
        std::string command = "chattr +i '" + _file.string() + "' 2>/dev/null";
        _immutable = std::system(command.c_str()) == 0;
        _made = _immutable;
    }
    ~ReadOnlyFile() {
        if (_immutable) {
            std::string command = "chattr -i '" + _file.string() + "'";
            std::system(command.c_str());
        }
        chmod(_file.c_str(), 0600);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Made() const { return _made; }
    static constexpr const char* kCannot =
        "cannot make a file read-only here: running as root, where chmod does not stop "
        "writes, and chattr +i is not available on this file system";

private:
    std::filesystem::path _file;
    bool _immutable = false;
    bool _made = false;
};

}  // namespace PlantedStore
