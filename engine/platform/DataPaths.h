#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmor {

// A folder that cannot be chosen or created; the message says what to fix.
class DataPathsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the game writes: the data folder (progress store, analytics log,
// screenshots), the settings folder and the state folder (logs). All paths are
// absolute. The game names its own folder in each base folder (its application
// name, e.g. "mygame" gives ~/.local/share/mygame). Each folder lies in a root the
// player chose (--data-dir DIR, or an XDG base folder); the folders below a root
// are the game's own, and a symbolic link in place of one is refused.
struct DataPaths {
    static constexpr const char* kStoreFileName = "progress.db";

    // Names the lock and log files ("<name>.lock", "<name>.log").
    std::string ApplicationName;
    std::filesystem::path DataFolder;
    std::filesystem::path ConfigFolder;
    std::filesystem::path StateFolder;
    // The chosen roots the folders above lie in (equal to a folder, or a parent
    // of it). Empty: the folder's own parent.
    std::filesystem::path DataRoot;
    std::filesystem::path ConfigRoot;
    std::filesystem::path StateRoot;

    std::filesystem::path StoreFile() const { return DataFolder / kStoreFileName; }
    // Held locked by the one process playing on the data folder.
    std::filesystem::path LockFile() const { return DataFolder / (ApplicationName + ".lock"); }
    std::filesystem::path LogFile() const { return StateFolder / (ApplicationName + ".log"); }

    // Reads an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // The folders for `dataDir` (everything under it: the data in DIR itself,
    // settings in DIR/config, logs in DIR/state) or, without it, from the XDG
    // base-directory variables, where an empty or relative value counts as unset
    // and HOME gives the defaults. Throws DataPathsError when no home is known.
    static DataPaths Resolve(const std::string& applicationName,
                             const std::optional<std::filesystem::path>& dataDir,
                             const Environment& environment);
    // Resolve against this process's environment; a missing HOME falls back to
    // the account's home folder.
    static DataPaths ForThisProcess(const std::string& applicationName,
                                    const std::optional<std::filesystem::path>& dataDir);

    // Creates each missing folder (and missing parents) with mode 0700; folders
    // that already exist are left as they are. A symbolic link standing for a
    // folder below its root is refused, never followed. Throws DataPathsError.
    void CreateFolders() const;

    // The existing folders that others than the owner may write to (a --data-dir in
    // a shared folder such as the temporary folder), each named once.
    std::vector<std::filesystem::path> FoldersOthersCanWrite() const;
};

}  // namespace Velmor
