#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Velmor {

// The store's file cannot be used; the message names the file and what to do.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The progress store: one SQLite file. Writes are held by the store until
// Commit(), which writes the whole batch in one transaction, so a crash loses at
// most the frame in flight and never half of one; reads see the held writes at
// once. Journal: WAL with synchronous=NORMAL, and synchronous=FULL for a durable
// commit. The file carries kApplicationId and kSchemaVersion so that another
// program's file or a newer game's file is recognised. Main thread only.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr std::int32_t kApplicationId = 0x42484F50;
    static constexpr int kSchemaVersion = 1;

    // Opens the store at `file`, creating it (mode 0600) when missing. A file
    // that is not a database, is damaged (our stamp without the table of
    // entries as we make it included) or belongs to another program is first
    // moved aside (renamed with a time stamp, never replacing a file) with one
    // logged warning naming the moved file, and a fresh store is made. Throws
    // StorageError, changing nothing, when `file`, its -wal or its -shm is a
    // symbolic link or not a regular file, or the file is a newer version's
    // store; throws StorageError when the store cannot be opened or created, or
    // when a first write does not commit (a read-only file, a full disk).
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file);

    // Opens an existing store for tools, changing nothing on disk: no file is
    // created, stamped or moved, and unreadable values are reported, not kept
    // aside. Returns nullptr when there is no store yet (no file, or an empty
    // one). Throws StorageError when the file is not a readable store of this
    // game, with the same refusals as Open.
    static std::unique_ptr<SqliteKeyValueStore> OpenExisting(const std::filesystem::path& file);

    // Writes not yet committed are discarded, as a crash would.
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // A committed value these cannot read (a number out of range, a real
    // number, NULL, or the other kind than asked for) is reported once per key
    // with one warning naming the key and the value, kept beside the store as
    // `<key>-damaged-<YYYYmmdd-HHMMSS>.txt` (see KeepAside), and read as
    // missing. Get itself reports nothing; a BLOB reads as the text of its bytes.
    int GetInt(const std::string& key, int fallback = 0) const override;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override;
    bool HasKey(const std::string& key) const override;
    std::optional<UnreadableEntry> Unreadable(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    std::optional<Value> Get(const std::string& key) const override;
    // A commit that fails (disk full, file locked by another program) keeps the
    // batch, which the next Commit tries again; LastError() says why. Before
    // writing, Commit checks that the file is still there and writable: a file
    // made read-only holds the batch likewise (written once it is writable
    // again), and another file put in its place is left alone and holds it too.
    // A file removed while the game runs (its folder too) is made again, with
    // the folder at mode 0700, from everything committed so far, with one
    // warning; then the batch commits into it.
    void Commit(bool durable = false) override;
    void RequestDurableCommit() override { _durableRequested = true; }
    std::string FilePath() const override { return _file.string(); }
    std::string SaveProblem() const override;

    // Where a file found unusable at Open was moved; empty when none was.
    const std::filesystem::path& MovedAsideFile() const { return _movedAside; }
    // Empty when the last Commit succeeded.
    const std::string& LastError() const { return _lastError; }
    bool HasPendingWrites() const { return _pendingDeleteAll || !_pending.empty(); }

private:
    struct Statements;
    // A committed entry as SQLite holds it: its type, and its integer value or
    // its bytes (a number's text form for numbers).
    struct Stored {
        int type = 0;
        long long integer = 0;
        std::string bytes;
    };
    // What the caller reads the value as; Any reports nothing.
    enum class Want { Any, Number, Text, Either };

    SqliteKeyValueStore(sqlite3* db, std::filesystem::path file);
    void Prepare();
    void SetSynchronous(bool full);
    bool ApplyPending();
    std::string FileProblem();
    std::string MakeAgain();
    void RememberFile();
    std::optional<Stored> ReadStored(const std::string& key) const;
    std::optional<Value> Lookup(const std::string& key, Want want) const;
    void Report(const std::string& key, const Stored& stored, Want want) const;

    sqlite3* _db = nullptr;
    std::filesystem::path _file;
    // The file as opened (its folder's real path) and which file that was, so a
    // file removed or replaced behind the game's back is noticed.
    std::filesystem::path _opened;
    std::uint64_t _device = 0;
    std::uint64_t _inode = 0;
    std::filesystem::path _movedAside;
    std::unique_ptr<Statements> _statements;
    // The frame's writes by key; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> _pending;
    bool _pendingDeleteAll = false;
    bool _durableRequested = false;
    bool _synchronousFull = false;
    std::string _lastError;
    bool _readOnly = false;  // opened by OpenExisting: nothing is written or kept aside
    mutable std::set<std::string> _reported;
    // What the file held at each key read since its last write here: one game
    // owns the data folder, so only this store changes the file, and gameplay
    // reads the same keys every frame (a read is a transaction with file locks).
    mutable std::unordered_map<std::string, std::optional<Stored>> _readCache;
};

}  // namespace Velmor
