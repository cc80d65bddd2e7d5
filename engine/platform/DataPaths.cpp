/*
 * Chooses the data, settings and state folders and creates them on request. Resolve only computes
 * paths, either from a given folder or from environment values, and records beside each folder the
 * root it lies in. CreateFolders later uses that root as a border: links are followed down to it
 * and refused below it. ForThisProcess supplies the real environment, while Resolve can be given
 * any lookup function.
 */
#include "engine/platform/DataPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Velmor {
namespace {

constexpr mode_t kPrivateFolder = 0700;

// Unset, empty and relative values all give nullopt, so callers have one case to handle. The
// result is normalised by text alone: "/home/u/../v" becomes "/home/v" without looking at the
// disk.
std::optional<std::filesystem::path> AbsoluteValue(const DataPaths::Environment& environment,
                                                   const std::string& name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path path(*value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path.lexically_normal();
}

// HOME is consulted only when the XDG value is unusable. With XDG_DATA_HOME set to "data" and HOME
// to "/home/u", the result is "/home/u/.local/share".
std::filesystem::path BaseFolder(const DataPaths::Environment& environment,
                                 const std::string& xdgName,
                                 const std::filesystem::path& homeRelativeDefault) {
    if (auto value = AbsoluteValue(environment, xdgName)) {
        return *value;
    }
    auto home = AbsoluteValue(environment, "HOME");
    if (!home) {
        throw DataPathsError("cannot tell where to keep the game's files: set HOME (or " + xdgName +
                             ") to an absolute folder, or pass --data-dir DIR");
    }
    return *home / homeRelativeDefault;
}

[[noreturn]] void NotAFolder(const std::filesystem::path& path) {
    throw DataPathsError(path.string() + " is not a folder; move it away or pass --data-dir DIR");
}

void MakePrivateFolder(const std::filesystem::path& folder) {
    if (mkdir(folder.c_str(), kPrivateFolder) != 0) {
        // Returning here also skips the chmod below, so a folder made by someone else keeps its
        // mode.
        if (errno == EEXIST) {
            return;  // made meanwhile; the caller checks what stands there
        }
        throw DataPathsError("cannot create the folder " + folder.string() + ": " +
                             std::strerror(errno) + "; pass --data-dir DIR to use another one");
    }
    // The umask may have taken bits away; the folder is meant to be exactly private.
    chmod(folder.c_str(), kPrivateFolder);
}

// The root and what leads to it are the player's: missing parts are made,
// links in them followed.
void CreateRoot(const std::filesystem::path& root) {
    // Filled from the deepest folder upwards and therefore created in reverse. For /a/b/c where
    // only /a exists it holds /a/b/c, /a/b, and /a/b is made first.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path current = root;
    std::error_code error;
    while (!current.empty() && !std::filesystem::exists(current, error)) {
        missing.push_back(current);
        // The file system root is its own parent; without this stop the climb would not end.
        if (current == current.parent_path()) {
            break;
        }
        current = current.parent_path();
    }
    // The nearest existing ancestor must be a folder, which is checked before anything is created.
    if (!current.empty() && std::filesystem::exists(current, error) &&
        !std::filesystem::is_directory(current, error)) {
        NotAFolder(current);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        MakePrivateFolder(*it);
    }
    // MakePrivateFolder accepts a name that already exists, so what stands at the root is checked
    // once more.
    if (!std::filesystem::is_directory(root, error)) {
        NotAFolder(root);
    }
}

// Below the root every folder is the game's own: a link there is refused.
void CreateFolder(const std::filesystem::path& root, const std::filesystem::path& folder) {
    std::filesystem::path base = root.empty() ? folder.parent_path() : root;
    // For root /home/u/.local/share and folder /home/u/.local/share/mygame this is "mygame". A
    // folder equal to its root gives ".", which the loop skips, leaving CreateRoot to do all the
    // work.
    std::filesystem::path below = folder.lexically_relative(base);
    // A folder outside its recorded root falls back to its own parent as the root, so just its
    // last part is held to the stricter rule.
    if (below.empty() || *below.begin() == "..") {
        base = folder.parent_path();
        below = folder.filename();
    }
    CreateRoot(base);
    std::filesystem::path current = base;
    for (const std::filesystem::path& part : below) {
        if (part == ".") {
            continue;
        }
        current /= part;
        struct stat info {};
        // lstat describes a link itself rather than its target, which the link test below depends
        // on.
        if (lstat(current.c_str(), &info) != 0) {
            MakePrivateFolder(current);
            // Looked up again even after a successful return, because another process may have put
            // something else there; the tests below need the details of what exists now.
            if (lstat(current.c_str(), &info) != 0) {
                throw DataPathsError("cannot create the folder " + current.string() + ": " +
                                     std::strerror(errno) +
                                     "; pass --data-dir DIR to use another one");
            }
        }
        if (S_ISLNK(info.st_mode)) {
            throw DataPathsError(current.string() +
                                 " is a symbolic link; the game keeps its files only in real "
                                 "folders (remove the link, or pass --data-dir DIR)");
        }
        if (!S_ISDIR(info.st_mode)) {
            NotAFolder(current);
        }
    }
}

}  // namespace

DataPaths DataPaths::Resolve(const std::string& applicationName,
                             const std::optional<std::filesystem::path>& dataDir,
                             const Environment& environment) {
    DataPaths paths;
    paths.ApplicationName = applicationName;
    if (dataDir) {
        std::filesystem::path root = std::filesystem::absolute(*dataDir).lexically_normal();
        // A trailing slash survives normalisation as an empty file name: "/x/saves/" is cut to
        // "/x/saves". A plain "/" has no file name either but must stay.
        if (!root.has_filename() && root != root.root_path()) {
            root = root.parent_path();
        }
        paths.DataFolder = root;
        paths.ConfigFolder = root / "config";
        paths.StateFolder = root / "state";
        // The data folder is the root itself here, so links in the given path are followed, while
        // config and state lie below it and must be real folders.
        paths.DataRoot = paths.ConfigRoot = paths.StateRoot = root;
        return paths;
    }
    paths.DataRoot = BaseFolder(environment, "XDG_DATA_HOME", ".local/share");
    paths.ConfigRoot = BaseFolder(environment, "XDG_CONFIG_HOME", ".config");
    paths.StateRoot = BaseFolder(environment, "XDG_STATE_HOME", ".local/state");
    paths.DataFolder = paths.DataRoot / applicationName;
    paths.ConfigFolder = paths.ConfigRoot / applicationName;
    paths.StateFolder = paths.StateRoot / applicationName;
    return paths;
}

DataPaths DataPaths::ForThisProcess(const std::string& applicationName,
                                    const std::optional<std::filesystem::path>& dataDir) {
    const Environment environment = [](const std::string& name) -> std::optional<std::string> {
        // A relative value is dropped here already, so a relative HOME also reaches the account
        // lookup below.
        if (const char* value = std::getenv(name.c_str()); value && *value == '/') {
            return std::string(value);
        }
        if (name == "HOME") {
            std::vector<char> buffer(16384);
            passwd entry{};
            passwd* found = nullptr;
            if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
                found->pw_dir) {
                // pw_dir points into the local buffer, so the text is copied out before the buffer
                // goes.
                return std::string(found->pw_dir);
            }
        }
        return std::nullopt;
    };
    return Resolve(applicationName, dataDir, environment);
}

void DataPaths::CreateFolders() const {
    CreateFolder(DataRoot, DataFolder);
    CreateFolder(ConfigRoot, ConfigFolder);
    CreateFolder(StateRoot, StateFolder);
}

std::vector<std::filesystem::path> DataPaths::FoldersOthersCanWrite() const {
    std::vector<std::filesystem::path> shared;
    for (const std::filesystem::path& folder : {DataFolder, ConfigFolder, StateFolder}) {
        struct stat info {};
        // Missing folders are skipped. Mode 0775 or 0777 is reported, 0755 is not.
        if (stat(folder.c_str(), &info) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
            continue;
        }
        if (std::find(shared.begin(), shared.end(), folder) == shared.end()) {
            shared.push_back(folder);
        }
    }
    return shared;
}

}  // namespace Velmor
