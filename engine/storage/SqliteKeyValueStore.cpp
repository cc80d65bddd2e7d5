#include "engine/storage/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/platform/SafeFiles.h"
#include "engine/storage/KeptAside.h"

namespace Velmor {
namespace {

// SQLite waits up to this long for another connection's lock before giving up, so a contended
// commit can hold up the calling thread for about a second.
constexpr int kBusyTimeoutMs = 1000;
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;
// The array's terminating NUL is part of the match: the file format's magic is 16 bytes including
// it, which is why the comparison uses sizeof.
constexpr char kMagic[] = "SQLite format 3";

// What a file found at the store's path turned out to be.
enum class FileKind { Store, Empty, Undecided, NotDatabase, Damaged, Foreign, Newer };

struct Verdict {
    FileKind kind = FileKind::Undecided;
    std::string reason;
    int version = 0;  // Newer only: the file's store version
};

// In WAL mode SQLite keeps these two files beside the database. Recent commits may exist only in
// the -wal file, so the two have to be checked and moved together with the database.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};
constexpr std::size_t kMaxShownBlobBytes = 16;

const char* MoveTag(FileKind kind) {
    switch (kind) {
        case FileKind::NotDatabase:
            return "unreadable";
        case FileKind::Damaged:
            return "damaged";
        case FileKind::Foreign:
            return "foreign";
        default:
            return "moved";
    }
}

// Newer is left out because such a file must stay where it is, and Empty because Open turns that
// file into a store in place.
bool Unusable(FileKind kind) {
    return kind == FileKind::NotDatabase || kind == FileKind::Damaged || kind == FileKind::Foreign;
}

// The bytes are combined as unsigned values so that a top byte of 0x80 or more does not overflow a
// signed shift. For example, 00 00 01 02 gives 258.
std::int32_t BigEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) |
                                     (std::uint32_t{bytes[1]} << 16) |
                                     (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]});
}

// A newer build's progress is never moved or changed: the player may go back to it.
[[noreturn]] void ThrowNewer(const std::filesystem::path& file, int version) {
    throw StorageError("the progress store " + file.string() +
                       " was written by a newer version of the game (store version " +
                       std::to_string(version) + "; this build reads version " +
                       std::to_string(SqliteKeyValueStore::kSchemaVersion) +
                       "); nothing was changed: play it with the newer version, or pass "
                       "--data-dir DIR for a separate store");
}

Verdict NewerVerdict(int version) {
    return {FileKind::Newer, "was written by a newer version of the game", version};
}

// Reads the database header without opening the file as a database, so a file
// that is not ours is judged without SQLite touching it (a hot journal would be
// rolled back, a WAL index created). Our own stamp may still sit in the WAL, so
// a header without an application id stays undecided.
Verdict JudgeHeader(const std::filesystem::path& file) {
    std::array<unsigned char, kHeaderSize> header{};
    std::size_t got = 0;
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ssize_t count = 0;
    // A read may return fewer bytes than asked for, so the loop goes on until the header is full,
    // the file ends or an error occurs. A failed open skips the loop and is handled below.
    while (fd >= 0 && got < header.size() &&
           (count = read(fd, header.data() + got, header.size() - got)) > 0) {
        got += static_cast<std::size_t>(count);
    }
    if (fd < 0 || count < 0) {
        // The error text is taken before close, which may change errno.
        std::string why = std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        throw StorageError("cannot read the progress store " + file.string() + " (" + why +
                           "): check its permissions, or pass --data-dir DIR");
    }
    close(fd);
    // SQLite treats a zero-length file as a valid empty database, so it is left for JudgeDatabase
    // to classify instead of being called unreadable.
    if (got == 0) {
        return {FileKind::Undecided, {}};
    }
    if (got < kHeaderSize || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        return {FileKind::NotDatabase, "is not a database"};
    }
    std::int32_t applicationId = BigEndian32(&header[kApplicationIdOffset]);
    std::int32_t userVersion = BigEndian32(&header[kUserVersionOffset]);
    // The version is compared only under our own application id, since another program may use the
    // same field for its own numbering.
    if (applicationId == SqliteKeyValueStore::kApplicationId &&
        userVersion > SqliteKeyValueStore::kSchemaVersion) {
        return NewerVerdict(userVersion);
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
            // A NULL value and a query without rows both end up as an empty string with success,
            // and callers treat that as zero or as nothing found.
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

// SQLite's message, with the system's reason when there is one ("disk I/O
// error" alone does not say that the file grew past a limit).
std::string ErrorText(sqlite3* db) {
    // SQLite hands back a null connection when it cannot allocate one, and there is then no handle
    // to ask for a message.
    if (!db) {
        return "out of memory";
    }
    std::string text = sqlite3_errmsg(db);
    if (int error = sqlite3_system_errno(db); error != 0) {
        text += std::string(" (") + std::strerror(error) + ")";
    }
    return text;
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
    // Maps an error code to a verdict about the file, or throws. Extended codes carry the primary
    // code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT. Because the remaining codes throw,
    // the returned optional holds a value and callers may dereference it directly.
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
    // Without an application id, a file with no schema objects and version 0 counts as new and may
    // be stamped. A single table or a non-zero version makes it another program's file, which must
    // not be filled with our entries.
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
    // This comes before the integrity and layout checks, so a newer store is not called damaged
    // merely because its table differs from the one this build makes.
    if (userVersion > SqliteKeyValueStore::kSchemaVersion) {
        return NewerVerdict(userVersion);
    }
    if (!QueryOne(db, "PRAGMA quick_check", text, rc)) {
        return *classify(rc);
    }
    // A sound database answers with the single row "ok"; otherwise the first row describes a
    // problem.
    if (text != "ok") {
        return {FileKind::Damaged, "is damaged"};
    }
    // Our stamp and the table are written in one transaction, so a stamped file
    // without the table as we make it was damaged by something else.
    if (!QueryOne(db,
                  "SELECT group_concat(name || ':' || pk, ',') FROM "
                  "(SELECT name, pk FROM pragma_table_info('entries') ORDER BY cid)",
                  text, rc)) {
        return *classify(rc);
    }
    // A missing table gives no columns, group_concat over nothing gives NULL, and QueryOne turns
    // that into an empty string.
    if (text.empty()) {
        return {FileKind::Damaged, "is damaged (it has no table of entries)"};
    }
    // Each column is listed with its position in the primary key, 0 meaning not part of it.
    // Changing the table definition in Open means changing this string too, or existing stores
    // will be judged damaged and moved aside.
    if (text != "key:1,value:0") {
        return {FileKind::Damaged, "is damaged (its table of entries has other columns)"};
    }
    return {FileKind::Store, {}};
}

[[noreturn]] void ThrowWriteError(const std::filesystem::path& file, const std::string& why) {
    throw StorageError("cannot save to the progress store " + file.string() + ": " + why +
                       "; make the file writable and free some disk space, or pass --data-dir DIR");
}

// SQLite refuses a link anywhere in the path it opens, while only links below
// the data folder are ours to refuse: it gets the folder's real path.
std::filesystem::path ResolvedPath(const std::filesystem::path& file) {
    // Only the folder is resolved. The file name is appended as it stands, so a link at the file
    // itself is still there for SQLite's no-follow flag to refuse. A bare file name has an empty
    // parent and is taken relative to the current folder.
    std::filesystem::path folder = file.parent_path();
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(folder.empty() ? "." : folder, error);
    if (error) {
        ThrowOpenError(file, error.message());
    }
    return real / file.filename();
}

// SQLite creates files 0644 and gives the -wal and -shm files the mode of the
// database, so the database is made here first, private.
void CreatePrivate(const std::filesystem::path& file) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // O_EXCL makes creation fail if the name is taken, and an existing file is then used with
        // its contents and mode unchanged.
        if (errno == EEXIST) {
            return;
        }
        ThrowOpenError(file, std::strerror(errno));
    }
    close(fd);
}

sqlite3* OpenConnection(const std::filesystem::path& file, bool create) {
    std::filesystem::path path = ResolvedPath(file);
    if (create) {
        CreatePrivate(path);
    }
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is left out so that SQLite cannot create the file with its own wider
    // mode; CreatePrivate does that when asked. NOMUTEX means SQLite does not guard the connection
    // against use from two threads at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = ErrorText(db);
        // A failed open can still return a handle that has to be closed, and its message must be
        // read before that.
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
    // symlink_status looks at the name itself, so a dangling link also counts as present and is
    // moved out of the way.
    if (!std::filesystem::exists(std::filesystem::symlink_status(companion, error))) {
        return;
    }
    try {
        // The suffix is added to the moved name, so the database and its journal keep matching
        // names and can still be opened together. A failure is only logged, because the database
        // itself has already moved.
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

// The database and its journal files are opened only as plain files of their
// own: a link planted in their place would make the game write where it points.
void CheckFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> paths{file};
    for (const char* suffix : kCompanionSuffixes) {
        paths.emplace_back(file.string() + suffix);
    }
    for (const std::filesystem::path& path : paths) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            // A missing file is fine: the store may not exist yet, and the journal files exist
            // only while SQLite needs them. Other errors throw, since the file's type is then
            // unknown.
            if (errno == ENOENT) {
                continue;
            }
            ThrowOpenError(file, path.string() + ": " + std::strerror(errno));
        }
        if (S_ISLNK(info.st_mode)) {
            throw StorageError("the progress store's file " + path.string() +
                               " is a symbolic link; the game never writes through a link: "
                               "remove it, or pass --data-dir DIR");
        }
        if (!S_ISREG(info.st_mode)) {
            throw StorageError("the progress store " + path.string() +
                               " is not a regular file; move it away or pass --data-dir DIR");
        }
    }
}

std::string BlobText(const std::string& bytes) {
    std::string text = "a BLOB of " + std::to_string(bytes.size()) + " bytes (x'";
    for (std::size_t i = 0; i < bytes.size() && i < kMaxShownBlobBytes; ++i) {
        char hex[4];
        // The cast to unsigned char keeps a byte such as 0xff at two digits; a negative char would
        // be widened and print as more than fit.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        text += hex;
    }
    return text + (bytes.size() > kMaxShownBlobBytes ? "...')" : "')");
}

// What an entry of SQLite type `type` holds when Get cannot read it at all, for a message.
std::optional<KeyValueStore::UnreadableEntry> DescribeUnreadable(int type, long long integer,
                                                                 const std::string& bytes) {
    // nullopt means Get can read the entry: integers within int, text and BLOBs. An integer such
    // as 3000000000 is reported as out of range, with its decimal text as the stored form.
    switch (type) {
        case SQLITE_INTEGER:
            if (integer >= INT_MIN && integer <= INT_MAX) {
                return std::nullopt;
            }
            return KeyValueStore::UnreadableEntry{
                "the number " + std::to_string(integer) + ", out of range", bytes};
        case SQLITE_FLOAT:
            return KeyValueStore::UnreadableEntry{"the real number " + bytes, bytes};
        case SQLITE_NULL:
            return KeyValueStore::UnreadableEntry{"NULL", {}};
        default:
            return std::nullopt;
    }
}

// Makes `folder` and any missing folder above it, each private to the owner.
bool MakeFolders(const std::filesystem::path& folder, std::string& why) {
    std::filesystem::path at;
    for (const std::filesystem::path& part : folder) {
        at /= part;
        // The path is built up one part at a time, so /a is tried before /a/b. Folders that
        // already exist fail with EEXIST and are passed over with their mode unchanged.
        if (mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "its folder " + at.string() + " cannot be made again (" + std::strerror(errno) +
                  ")";
            return false;
        }
    }
    return true;
}

// Syncs a file or folder to the disk; false when it cannot be opened or synced.
bool SyncPath(const std::filesystem::path& path, int flags) {
    int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // For a folder, fsync makes the new name durable; syncing the file alone does not guarantee
    // that its directory entry survives a crash.
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace

struct SqliteKeyValueStore::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    // Finalizing a null statement does nothing, so this also works when Prepare threw halfway
    // through.
    ~Statements() {
        for (sqlite3_stmt* statement : {select, upsert, erase, eraseAll, keys}) {
            sqlite3_finalize(statement);
        }
    }
};

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file) {
    CheckFiles(file);
    sqlite3* db = nullptr;
    std::filesystem::path movedAside;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        Verdict verdict;
        try {
            verdict = Judge(file, db);
        } catch (...) {
            // Judge may have opened the connection before it threw. Closing a null handle does
            // nothing, so both cases are covered.
            sqlite3_close_v2(db);
            throw;
        }
        if (verdict.kind == FileKind::Newer) {
            sqlite3_close_v2(db);
            ThrowNewer(file, verdict.version);
        }
        if (Unusable(verdict.kind)) {
            // The connection is closed so that it no longer holds the file when it is renamed, and
            // the null handle makes the code below create a fresh database.
            sqlite3_close_v2(db);
            db = nullptr;
            try {
                movedAside = MoveAside(file, MoveTag(verdict.kind));
            } catch (const std::filesystem::filesystem_error& e) {
                throw StorageError("the progress store " + file.string() + " " + verdict.reason +
                                   " and could not be moved aside (" + e.what() +
                                   "); move it away by hand or pass --data-dir DIR");
            }
            // A journal left behind would sit beside the fresh database of the same name, and the
            // moved database would lose the commits still held in it.
            for (const char* suffix : kCompanionSuffixes) {
                MoveCompanion(file, movedAside, suffix);
            }
            spdlog::warn("The progress store {} {}; kept it as {} and started a fresh store.",
                         file.string(), verdict.reason, movedAside.string());
        }
    }
    if (!db) {
        db = OpenConnection(file, true);
    }
    // From here the store owns the connection, so the throws below close it through the
    // destructor. Before this point each failure path has to close it by hand.
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, file));
    store->_movedAside = movedAside;
    // SQLite opens a file it may not write read-only without saying so.
    if (sqlite3_db_readonly(db, "main") == 1) {
        ThrowWriteError(file, "the file is read-only");
    }

    std::string mode;
    int rc = SQLITE_OK;
    if (!QueryOne(db, "PRAGMA journal_mode=WAL", mode, rc) || mode != "wal") {
        ThrowOpenError(file, "cannot switch to the write-ahead journal (" + ErrorText(db) + ")");
    }
    std::string applicationId;
    std::string userVersion;
    QueryOne(db, "PRAGMA application_id", applicationId, rc);
    QueryOne(db, "PRAGMA user_version", userVersion, rc);
    // A new or empty file reads 0 for the application id and gets stamped here. The table and both
    // numbers go into one transaction, which is what lets JudgeDatabase treat a stamped file
    // without the table as damaged.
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
            // Execution stops at the first failing statement and may leave the transaction open,
            // hence the rollback. The message is read first because the rollback replaces it.
            std::string why = ErrorText(db);
            Execute(db, "ROLLBACK");
            ThrowWriteError(file, why);
        }
    }
    // A store that takes no writes would lose the whole run's progress
    // silently: one real write must commit before the game starts.
    std::string probe =
        "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
    // The version is set to the value it already has, so the probe goes through the write path
    // without altering the store's contents.
    if (!Execute(db, probe.c_str())) {
        std::string why = ErrorText(db);
        Execute(db, "ROLLBACK");
        ThrowWriteError(file, why);
    }
    store->SetSynchronous(false);
    // The statements name the entries table, so they can be prepared only after the stamp above
    // has created it.
    store->Prepare();
    store->RememberFile();
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenExisting(
    const std::filesystem::path& file) {
    CheckFiles(file);
    std::error_code error;
    // A missing file and an empty database both return null: there is no progress to show, and
    // this path creates no store of its own.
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
    if (verdict.kind == FileKind::Newer) {
        sqlite3_close_v2(db);
        ThrowNewer(file, verdict.version);
    }
    // Unlike Open, this path does not move an unusable file; it reports the verdict and leaves the
    // file where it is.
    if (verdict.kind != FileKind::Store) {
        sqlite3_close_v2(db);
        throw StorageError(
            "the progress store " + file.string() + " " + verdict.reason +
            "; the game keeps it aside and starts a fresh store when it next starts");
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, file));
    // The flag turns off the read cache, so later reads see what a running game has committed, and
    // it keeps Report from writing copies beside the store.
    store->_readOnly = true;
    store->SetSynchronous(false);
    store->Prepare();
    store->RememberFile();
    return store;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path file)
    : _db(db), _file(std::move(file)), _statements(std::make_unique<Statements>()) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // The destructor does not commit, so an owner that wants the last writes kept has to call
    // Commit first. A pending delete-all counts as one write in the message.
    if (HasPendingWrites()) {
        spdlog::warn(
            "Closing the progress store {} with {} uncommitted writes; they are discarded.",
            _file.string(), _pending.size() + (_pendingDeleteAll ? 1 : 0));
    }
    // The statements belong to the connection and go first; closing with statements still alive
    // would leave the connection lingering until they were finalized.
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
    // Parameter 1 is the key and parameter 2 the value throughout; ReadStored and ApplyPending
    // bind by these numbers.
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

std::optional<SqliteKeyValueStore::Stored> SqliteKeyValueStore::ReadStored(
    const std::string& key) const {
    // The cache also holds nullopt for keys known to be missing, so repeated reads of an absent
    // key do not query the database again.
    if (auto cached = _readCache.find(key); cached != _readCache.end())
        return cached->second;
    sqlite3_stmt* statement = _statements->select;
    // SQLITE_STATIC means SQLite does not copy the key, so the binding must be cleared before the
    // caller's string can go away.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Stored> result;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        Stored stored;
        // The type is read before the value is asked for as text, because that conversion can
        // change what column_type reports.
        stored.type = sqlite3_column_type(statement, 0);
        stored.integer = sqlite3_column_int64(statement, 0);
        // A BLOB's own bytes; text (or a number as text) for anything else.
        const void* bytes = stored.type == SQLITE_BLOB ? sqlite3_column_blob(statement, 0)
                                                       : sqlite3_column_text(statement, 0);
        // The size must be asked for after the blob or text call, so that it measures the form
        // just fetched. Using it rather than a terminator preserves NUL bytes inside the value.
        int size = sqlite3_column_bytes(statement, 0);
        if (bytes && size > 0) {
            stored.bytes.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        }
        result = std::move(stored);
    } else if (rc != SQLITE_DONE) {
        spdlog::error("Cannot read {} from the progress store {}: {}", ShownStoredText(key),
                      _file.string(), ErrorText(_db));
    }
    // A read-only store may watch a file a running game writes; a failed read is tried again.
    if (!_readOnly && (rc == SQLITE_ROW || rc == SQLITE_DONE))
        _readCache[key] = result;
    // Resetting ends the read; a statement left mid-row would keep its snapshot of the database
    // open.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

std::optional<KeyValueStore::Value> SqliteKeyValueStore::Lookup(const std::string& key,
                                                                Want want) const {
    // A pending entry may be nullopt, which marks a deletion and hides the stored row. This check
    // precedes the delete-all check because DeleteAll empties the map, so anything in it was
    // written afterwards.
    if (auto it = _pending.find(key); it != _pending.end()) {
        return it->second;
    }
    if (_pendingDeleteAll) {
        return std::nullopt;
    }
    std::optional<Stored> stored = ReadStored(key);
    if (!stored) {
        return std::nullopt;
    }
    std::optional<Value> value;
    switch (stored->type) {
        case SQLITE_INTEGER:
            if (stored->integer >= INT_MIN && stored->integer <= INT_MAX) {
                value = Value{false, static_cast<int>(stored->integer), {}};
            }
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // A BLOB holding a record or any text reads as that text.
            value = Value{true, 0, stored->bytes};
            break;
        default:
            break;
    }
    // GetInt on a stored text asks for a number, so the value does not fit and is reported. The
    // text is still returned, and GetInt turns it into the fallback. Want::Either accepts both
    // kinds, while Want::Any accepts even an unreadable entry without a report.
    bool fits = value && (want == Want::Any || want == Want::Either ||
                          value->isString == (want == Want::Text));
    if (!fits && want != Want::Any) {
        Report(key, *stored, want);
    }
    return value;
}

void SqliteKeyValueStore::Report(const std::string& key, const Stored& stored, Want want) const {
    // One report per key for the life of this store, since a damaged value may be read again and
    // again.
    if (_reported.contains(key)) {
        return;
    }
    std::string what;
    std::string kept = stored.bytes;
    if (auto unreadable = DescribeUnreadable(stored.type, stored.integer, stored.bytes)) {
        what = unreadable->description;
        kept = unreadable->storedText;
    } else if (stored.type == SQLITE_INTEGER && want == Want::Text) {
        what = "the number " + std::to_string(stored.integer) + " where text belongs";
    } else if (stored.type == SQLITE_TEXT && want == Want::Number) {
        what = "the text " + ShownStoredText(stored.bytes) + " where a number belongs";
    } else if (stored.type == SQLITE_BLOB && want == Want::Number) {
        what = BlobText(stored.bytes) + " where a number belongs";
    } else {
        return;
    }
    // Recorded before the copy is attempted, so a folder that takes no files does not cause a new
    // attempt and a new warning at the next read.
    _reported.insert(key);
    std::string copy;
    if (_readOnly) {
        copy = "left as it is";
    } else {
        std::filesystem::path folder = _file.parent_path();
        copy = KeepAside(folder.empty() ? std::filesystem::path(".") : folder,
                         FileStemForKey(key) + "-damaged", kept);
    }
    spdlog::warn(
        "The progress store {} holds an unreadable value under {}: {}; {}. The game reads the "
        "key as missing until it writes it again.",
        _file.string(), ShownStoredText(key), what, copy);
}

std::optional<KeyValueStore::Value> SqliteKeyValueStore::Get(const std::string& key) const {
    return Lookup(key, Want::Any);
}

int SqliteKeyValueStore::GetInt(const std::string& key, int fallback) const {
    std::optional<Value> value = Lookup(key, Want::Number);
    return value && !value->isString ? value->intValue : fallback;
}

std::string SqliteKeyValueStore::GetString(const std::string& key,
                                           const std::string& fallback) const {
    std::optional<Value> value = Lookup(key, Want::Text);
    return value && value->isString ? std::move(value->stringValue) : fallback;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const {
    return Lookup(key, Want::Either).has_value();
}

std::optional<KeyValueStore::UnreadableEntry> SqliteKeyValueStore::Unreadable(
    const std::string& key) const {
    // A pending write, deletion or delete-all supersedes the stored row, so whatever damage it
    // holds no longer matters to the caller.
    if (_pending.contains(key) || _pendingDeleteAll) {
        return std::nullopt;
    }
    std::optional<Stored> stored = ReadStored(key);
    if (!stored) {
        return std::nullopt;
    }
    return DescribeUnreadable(stored->type, stored->integer, stored->bytes);
}

std::string SqliteKeyValueStore::SaveProblem() const {
    if (_lastError.empty()) {
        return {};
    }
    return "Progress is not being saved (" + _lastError + "); the game keeps trying.";
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    _pending[key] = Value{false, value, {}};
    // While the write is pending, Lookup finds it before the cache. The cached value has to go now
    // because Commit empties the pending map, after which the old value would show again.
    _readCache.erase(key);
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    _pending[key] = Value{true, 0, value};
    _readCache.erase(key);
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    // The key stays in the map with nullopt so that Commit knows to delete the row; removing the
    // map entry would merely forget an earlier write.
    _pending[key] = std::nullopt;
    _readCache.erase(key);
}

void SqliteKeyValueStore::DeleteAll() {
    // Earlier writes are moot once everything is deleted. Writes made after this call collect in
    // the map again and are applied on top of the deletion.
    _pending.clear();
    _pendingDeleteAll = true;
    _readCache.clear();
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
    // Lays the uncommitted changes over the stored keys: with a and b stored, a pending deletion
    // of a and a pending write of c give b and c. The set keeps the result ascending and free of
    // duplicates.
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
    // Resetting and clearing after each step makes the statement ready for the next key and drops
    // the unowned pointers into the pending map.
    auto run = [this](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    // The deletion has to run before the upserts, because the pending entries were made after it
    // and must survive it. Commit has already begun the transaction and rolls it back when this
    // method returns false.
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

void SqliteKeyValueStore::RememberFile() {
    // The resolved path is absolute, so a later change of the working folder does not matter.
    // Device and inode identify the file itself, which lets FileProblem notice another file under
    // the same name.
    _opened = ResolvedPath(_file);
    struct stat info {};
    if (stat(_opened.c_str(), &info) == 0) {
        _device = info.st_dev;
        _inode = info.st_ino;
    }
}

std::string SqliteKeyValueStore::FileProblem() {
    struct stat info {};
    if (lstat(_opened.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            // An empty result from MakeAgain means the store has been rebuilt, and Commit then
            // carries on with the new connection.
            return MakeAgain();
        }
        return std::strerror(errno);
    }
    // This happens, for example, when a backup is renamed over the store. The open connection
    // still refers to the old file, so committing would put progress where the path no longer
    // leads.
    if (info.st_dev != _device || info.st_ino != _inode) {
        return "another file has taken its place; the game leaves that file alone";
    }
    // The open connection could go on writing a file the player made
    // read-only; the game holds the writes instead, as it would at start.
    if (access(_opened.c_str(), W_OK) != 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return "the file is read-only";
        }
        return std::strerror(errno);
    }
    return {};
}

// The open connection still reads the removed file, so everything committed
// is copied from it into a new file at the same place, which then takes over.
std::string SqliteKeyValueStore::MakeAgain() {
    std::string why;
    if (!MakeFolders(_opened.parent_path(), why)) {
        return "the file was removed and " + why;
    }
    try {
        CheckFiles(_opened);
        // The empty file is made first so that the copy is private to the owner; VACUUM INTO
        // accepts an existing target as long as it is empty.
        CreatePrivate(_opened);
    } catch (const StorageError& e) {
        return std::string("the file was removed and cannot be made again: ") + e.what();
    }
    struct stat made {};
    stat(_opened.c_str(), &made);
    // Used when a later step fails. It deletes the path only while it still names the file created
    // above, so a file that someone else has put there meanwhile is left alone.
    auto removeMade = [&] {
        struct stat now {};
        if (lstat(_opened.c_str(), &now) == 0 && now.st_ino == made.st_ino &&
            now.st_dev == made.st_dev) {
            unlink(_opened.c_str());
        }
    };
    sqlite3_stmt* copy = nullptr;
    // VACUUM cannot run inside a transaction, so this whole method has to run before Commit issues
    // BEGIN.
    int rc = sqlite3_prepare_v2(_db, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(copy, 1, _opened.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(copy);
    }
    sqlite3_finalize(copy);
    if (rc != SQLITE_DONE) {
        why = ErrorText(_db);
        removeMade();
        return "the file was removed and cannot be made again (" + why + ")";
    }
    // The contents are synced first and the folder second, so the new name does not become durable
    // ahead of the data it points to.
    if (!SyncPath(_opened, O_RDONLY) || !SyncPath(_opened.parent_path(), O_RDONLY | O_DIRECTORY)) {
        removeMade();
        return "the file was removed and the copy made again cannot be synced";
    }
    std::unique_ptr<SqliteKeyValueStore> fresh;
    try {
        // The copy goes through the same checks, stamping and write probe as a store opened at
        // start. The pending writes stay in this object and are not part of the copy.
        fresh = Open(_file);
    } catch (const StorageError& e) {
        removeMade();
        return std::string("the file was removed and the copy made again cannot be opened: ") +
               e.what();
    }
    // Closing the old connection must not delete the journal files now at its
    // names: they belong to the new file.
    int persist = 1;
    sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Connection and statements must change hands together, since a statement works only on the
    // connection that prepared it. The temporary store then holds the old pair and closes it at
    // the reset below.
    std::swap(_db, fresh->_db);
    std::swap(_statements, fresh->_statements);
    _opened = fresh->_opened;
    _device = fresh->_device;
    _inode = fresh->_inode;
    // Open left the new connection at the NORMAL level, so the flag is brought in line with it.
    _synchronousFull = false;
    fresh.reset();
    spdlog::warn(
        "The progress store {} was removed while the game ran; made it again from the progress "
        "saved so far.",
        _file.string());
    return {};
}

void SqliteKeyValueStore::Commit(bool durable) {
    bool full = durable || _durableRequested;
    // Without pending writes no transaction is run, and an outstanding durable request is used up.
    if (!HasPendingWrites()) {
        _durableRequested = false;
        return;
    }
    std::string failure = FileProblem();
    if (failure.empty()) {
        // In WAL mode FULL syncs the journal at each commit, while NORMAL may lose the latest
        // commits in a power cut but keeps the database consistent. The level has to be set before
        // BEGIN.
        SetSynchronous(full);
        if (!Execute(_db, "BEGIN IMMEDIATE")) {
            failure = ErrorText(_db);
        } else if (!ApplyPending() || !Execute(_db, "COMMIT")) {
            // The message is read before the rollback, which would replace it. When BEGIN itself
            // fails, no transaction was started and none is rolled back.
            failure = ErrorText(_db);
            Execute(_db, "ROLLBACK");
        }
        if (full) {
            SetSynchronous(false);
        }
    }
    if (!failure.empty()) {
        // Logged once per run of failures: a full disk would otherwise log every frame.
        if (_lastError.empty()) {
            spdlog::error(
                "Cannot save to the progress store {}: {}; the game keeps the progress in "
                "memory and tries again each frame.",
                _file.string(), failure);
        }
        // Returning here keeps the pending writes, the delete-all mark and a requested durable
        // commit, so the next call tries the same batch again together with anything added since.
        _lastError = failure;
        return;
    }
    if (!_lastError.empty()) {
        spdlog::info("The progress store {} saves again.", _file.string());
    }
    // Reached only once the transaction has committed. Clearing the batch earlier would lose
    // progress on a failure; clearing it now lets reads fall through to the rows just written.
    _pending.clear();
    _pendingDeleteAll = false;
    _durableRequested = false;
    _lastError.clear();
}

}  // namespace Velmor
