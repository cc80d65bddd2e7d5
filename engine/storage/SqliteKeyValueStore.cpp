#include "engine/storage/SqliteKeyValueStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <array>
#include <climits>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/platform/SafeFiles.h"

namespace Velmor {
namespace {

constexpr int kBusyTimeoutMs = 1000;
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;
constexpr char kMagic[] = "SQLite format 3";

// What a file found at the store's path turned out to be.
enum class FileKind { Store, Empty, Undecided, NotDatabase, Damaged, Foreign, Newer };

struct Verdict {
    FileKind kind = FileKind::Undecided;
    std::string reason;
};

const char* MoveTag(FileKind kind) {
    switch (kind) {
        case FileKind::NotDatabase:
            return "unreadable";
        case FileKind::Damaged:
            return "damaged";
        case FileKind::Foreign:
            return "foreign";
        case FileKind::Newer:
            return "newer";
        default:
            return "moved";
    }
}

bool Unusable(FileKind kind) {
    return kind == FileKind::NotDatabase || kind == FileKind::Damaged ||
           kind == FileKind::Foreign || kind == FileKind::Newer;
}

std::int32_t BigEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) |
                                     (std::uint32_t{bytes[1]} << 16) |
                                     (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]});
}

// Reads the database header without opening the file as a database, so a file
// that is not ours is judged without SQLite touching it (a hot journal would be
// rolled back, a WAL index created). Our own stamp may still sit in the WAL, so
// a header without an application id stays undecided.
Verdict JudgeHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw StorageError("cannot read the progress store " + file.string() +
                           ": check its permissions, or pass --data-dir DIR");
    }
    std::array<unsigned char, kHeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got == 0) {
        return {FileKind::Undecided, {}};
    }
    if (got < kHeaderSize || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        return {FileKind::NotDatabase, "is not a database"};
    }
    std::int32_t applicationId = BigEndian32(&header[kApplicationIdOffset]);
    std::int32_t userVersion = BigEndian32(&header[kUserVersionOffset]);
    if (applicationId == SqliteKeyValueStore::kApplicationId &&
        userVersion > SqliteKeyValueStore::kSchemaVersion) {
        return {FileKind::Newer, "was written by a newer version of the game (store version " +
                                     std::to_string(userVersion) + ")"};
    }
    if (applicationId != 0 && applicationId != SqliteKeyValueStore::kApplicationId) {
        return {FileKind::Foreign, "belongs to another program"};
    }
    return {FileKind::Undecided, {}};
}

// Runs a query of one integer or text row; false on an error, whose code goes to `rc`.
bool QueryOne(sqlite3* db, const char* sql, std::string& text, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            text = value ? reinterpret_cast<const char*>(value) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

[[noreturn]] void ThrowOpenError(const std::filesystem::path& file, const std::string& why) {
    throw StorageError("cannot open the progress store " + file.string() + ": " + why +
                       "; check the folder's permissions and free space, or pass --data-dir DIR");
}

// Judges an open database by its pragmas. Errors that say nothing about the file
// itself (locked, out of memory, I/O) throw rather than get the file moved.
Verdict JudgeDatabase(sqlite3* db, const std::filesystem::path& file) {
    std::string text;
    int rc = SQLITE_OK;
    auto classify = [&](int code) -> std::optional<Verdict> {
        int primary = code & 0xff;
        if (primary == SQLITE_NOTADB) {
            return Verdict{FileKind::NotDatabase, "is not a database"};
        }
        if (primary == SQLITE_CORRUPT) {
            return Verdict{FileKind::Damaged, "is damaged"};
        }
        ThrowOpenError(file, ErrorText(db));
    };
    if (!QueryOne(db, "PRAGMA application_id", text, rc)) {
        return *classify(rc);
    }
    std::int32_t applicationId = static_cast<std::int32_t>(std::stoll(text.empty() ? "0" : text));
    if (!QueryOne(db, "PRAGMA user_version", text, rc)) {
        return *classify(rc);
    }
    int userVersion = std::stoi(text.empty() ? "0" : text);
    if (applicationId == 0) {
        if (!QueryOne(db, "SELECT count(*) FROM sqlite_schema", text, rc)) {
            return *classify(rc);
        }
        if (text == "0" && userVersion == 0) {
            return {FileKind::Empty, {}};
        }
        return {FileKind::Foreign, "belongs to another program"};
    }
    if (applicationId != SqliteKeyValueStore::kApplicationId) {
        return {FileKind::Foreign, "belongs to another program"};
    }
    if (userVersion > SqliteKeyValueStore::kSchemaVersion) {
        return {FileKind::Newer, "was written by a newer version of the game (store version " +
                                     std::to_string(userVersion) + ")"};
    }
    if (!QueryOne(db, "PRAGMA quick_check", text, rc)) {
        return *classify(rc);
    }
    if (text != "ok") {
        return {FileKind::Damaged, "is damaged"};
    }
    return {FileKind::Store, {}};
}

sqlite3* OpenConnection(const std::filesystem::path& file, bool create) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = ErrorText(db);
        sqlite3_close_v2(db);
        ThrowOpenError(file, why);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void MoveCompanion(const std::filesystem::path& file, const std::filesystem::path& movedTo,
                   const char* suffix) {
    std::filesystem::path companion = file.string() + suffix;
    std::error_code error;
    if (!std::filesystem::exists(companion, error)) {
        return;
    }
    try {
        RenameWithoutReplacing(companion, movedTo.string() + suffix);
    } catch (const std::filesystem::filesystem_error& e) {
        spdlog::warn("Could not move {} beside {}: {}", companion.string(), movedTo.string(),
                     e.what());
    }
}

// Which file kind a file at `file` is, opening it as a database only when the
// header cannot tell. Leaves `db` open on the file when it was opened.
Verdict Judge(const std::filesystem::path& file, sqlite3*& db) {
    Verdict verdict = JudgeHeader(file);
    if (verdict.kind != FileKind::Undecided) {
        return verdict;
    }
    db = OpenConnection(file, false);
    return JudgeDatabase(db, file);
}

void CheckIsFile(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        throw StorageError("the progress store " + file.string() +
                           " is not a regular file; move it away or pass --data-dir DIR");
    }
}

}  // namespace

struct SqliteKeyValueStore::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {select, upsert, erase, eraseAll, keys}) {
            sqlite3_finalize(statement);
        }
    }
};

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file) {
    CheckIsFile(file);
    sqlite3* db = nullptr;
    std::filesystem::path movedAside;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        Verdict verdict;
        try {
            verdict = Judge(file, db);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        if (Unusable(verdict.kind)) {
            sqlite3_close_v2(db);
            db = nullptr;
            try {
                movedAside = MoveAside(file, MoveTag(verdict.kind));
            } catch (const std::filesystem::filesystem_error& e) {
                throw StorageError("the progress store " + file.string() + " " + verdict.reason +
                                   " and could not be moved aside (" + e.what() +
                                   "); move it away by hand or pass --data-dir DIR");
            }
            MoveCompanion(file, movedAside, "-wal");
            MoveCompanion(file, movedAside, "-shm");
            spdlog::warn("The progress store {} {}; kept it as {} and started a fresh store.",
                         file.string(), verdict.reason, movedAside.string());
        }
    }
    if (!db) {
        db = OpenConnection(file, true);
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, file));
    store->_movedAside = movedAside;

    std::string mode;
    int rc = SQLITE_OK;
    if (!QueryOne(db, "PRAGMA journal_mode=WAL", mode, rc) || mode != "wal") {
        ThrowOpenError(file, "cannot switch to the write-ahead journal (" + ErrorText(db) + ")");
    }
    std::string applicationId;
    std::string userVersion;
    QueryOne(db, "PRAGMA application_id", applicationId, rc);
    QueryOne(db, "PRAGMA user_version", userVersion, rc);
    if (applicationId != std::to_string(kApplicationId) ||
        userVersion != std::to_string(kSchemaVersion)) {
        std::string stamp =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT "
            "ROWID;"
            "PRAGMA application_id = " +
            std::to_string(kApplicationId) +
            ";"
            "PRAGMA user_version = " +
            std::to_string(kSchemaVersion) +
            ";"
            "COMMIT;";
        if (!Execute(db, stamp.c_str())) {
            std::string why = ErrorText(db);
            Execute(db, "ROLLBACK");
            ThrowOpenError(file, why);
        }
    }
    store->SetSynchronous(false);
    store->Prepare();
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenExisting(
    const std::filesystem::path& file) {
    CheckIsFile(file);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return nullptr;
    }
    sqlite3* db = nullptr;
    Verdict verdict;
    try {
        verdict = Judge(file, db);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    if (verdict.kind == FileKind::Empty) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    if (verdict.kind != FileKind::Store) {
        sqlite3_close_v2(db);
        throw StorageError(
            "the progress store " + file.string() + " " + verdict.reason +
            "; the game keeps it aside and starts a fresh store when it next starts");
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, file));
    std::string count;
    int rc = SQLITE_OK;
    if (!QueryOne(db,
                  "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'entries'",
                  count, rc) ||
        count != "1") {
        return nullptr;
    }
    store->SetSynchronous(false);
    store->Prepare();
    return store;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path file)
    : _db(db), _file(std::move(file)), _statements(std::make_unique<Statements>()) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (HasPendingWrites()) {
        spdlog::warn(
            "Closing the progress store {} with {} uncommitted writes; they are discarded.",
            _file.string(), _pending.size() + (_pendingDeleteAll ? 1 : 0));
    }
    _statements.reset();
    sqlite3_close_v2(_db);
}

void SqliteKeyValueStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            ThrowOpenError(_file, ErrorText(_db));
        }
    };
    prepare("SELECT value FROM entries WHERE key = ?1", _statements->select);
    prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", _statements->upsert);
    prepare("DELETE FROM entries WHERE key = ?1", _statements->erase);
    prepare("DELETE FROM entries", _statements->eraseAll);
    prepare("SELECT key FROM entries ORDER BY key", _statements->keys);
}

void SqliteKeyValueStore::SetSynchronous(bool full) {
    // SQLite refuses to change the level inside a transaction, which is why the
    // frame's writes are held here until Commit rather than in an open transaction.
    if (Execute(_db, full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL")) {
        _synchronousFull = full;
    }
}

std::optional<KeyValueStore::Value> SqliteKeyValueStore::ReadCommitted(
    const std::string& key) const {
    sqlite3_stmt* statement = _statements->select;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Value> result;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 number = sqlite3_column_int64(statement, 0);
                if (number >= INT_MIN && number <= INT_MAX) {
                    result = Value{false, static_cast<int>(number), {}};
                }
                break;
            }
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                int size = sqlite3_column_bytes(statement, 0);
                result = Value{true, 0,
                               std::string(reinterpret_cast<const char*>(text),
                                           static_cast<std::size_t>(size))};
                break;
            }
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        spdlog::error("Cannot read \"{}\" from the progress store {}: {}", key, _file.string(),
                      ErrorText(_db));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

std::optional<KeyValueStore::Value> SqliteKeyValueStore::Get(const std::string& key) const {
    if (auto it = _pending.find(key); it != _pending.end()) {
        return it->second;
    }
    if (_pendingDeleteAll) {
        return std::nullopt;
    }
    return ReadCommitted(key);
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    _pending[key] = Value{false, value, {}};
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    _pending[key] = Value{true, 0, value};
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    _pending[key] = std::nullopt;
}

void SqliteKeyValueStore::DeleteAll() {
    _pending.clear();
    _pendingDeleteAll = true;
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
    std::set<std::string> keys;
    if (!_pendingDeleteAll) {
        sqlite3_stmt* statement = _statements->keys;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            int size = sqlite3_column_bytes(statement, 0);
            keys.emplace(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        }
        if (rc != SQLITE_DONE) {
            spdlog::error("Cannot list the keys of the progress store {}: {}", _file.string(),
                          ErrorText(_db));
        }
        sqlite3_reset(statement);
    }
    for (const auto& [key, value] : _pending) {
        if (value) {
            keys.insert(key);
        } else {
            keys.erase(key);
        }
    }
    return {keys.begin(), keys.end()};
}

bool SqliteKeyValueStore::ApplyPending() {
    auto run = [this](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    if (_pendingDeleteAll && !run(_statements->eraseAll)) {
        return false;
    }
    for (const auto& [key, value] : _pending) {
        sqlite3_stmt* statement = value ? _statements->upsert : _statements->erase;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value && value->isString) {
            sqlite3_bind_text(statement, 2, value->stringValue.data(),
                              static_cast<int>(value->stringValue.size()), SQLITE_STATIC);
        } else if (value) {
            sqlite3_bind_int(statement, 2, value->intValue);
        }
        if (!run(statement)) {
            return false;
        }
    }
    return true;
}

void SqliteKeyValueStore::Commit(bool durable) {
    bool full = durable || _durableRequested;
    if (!HasPendingWrites()) {
        _durableRequested = false;
        return;
    }
    SetSynchronous(full);
    std::string failure;
    if (!Execute(_db, "BEGIN IMMEDIATE")) {
        failure = ErrorText(_db);
    } else if (!ApplyPending() || !Execute(_db, "COMMIT")) {
        failure = ErrorText(_db);
        Execute(_db, "ROLLBACK");
    }
    if (full) {
        SetSynchronous(false);
    }
    if (!failure.empty()) {
        // Logged once per run of failures: a full disk would otherwise log every frame.
        if (_lastError.empty()) {
            spdlog::error(
                "Cannot save to the progress store {}: {}; the game keeps trying each frame.",
                _file.string(), failure);
        }
        _lastError = failure;
        return;
    }
    if (!_lastError.empty()) {
        spdlog::info("The progress store {} saves again.", _file.string());
    }
    _pending.clear();
    _pendingDeleteAll = false;
    _durableRequested = false;
    _lastError.clear();
}

}  // namespace Velmor
