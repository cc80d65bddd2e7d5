#include "engine/platform/DataPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Velmor {
namespace {

constexpr mode_t kPrivateFolder = 0700;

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

void CreateFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    std::filesystem::path current = folder;
    std::error_code error;
    while (!current.empty() && !std::filesystem::exists(current, error)) {
        missing.push_back(current);
        if (current == current.parent_path()) {
            break;
        }
        current = current.parent_path();
    }
    if (!current.empty() && std::filesystem::exists(current, error) &&
        !std::filesystem::is_directory(current, error)) {
        throw DataPathsError(current.string() +
                             " is not a folder; move it away or pass --data-dir DIR");
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (mkdir(it->c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
            throw DataPathsError("cannot create the folder " + it->string() + ": " +
                                 std::strerror(errno) + "; pass --data-dir DIR to use another one");
        }
        // The umask may have taken bits away; the folder is meant to be exactly private.
        chmod(it->c_str(), kPrivateFolder);
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw DataPathsError(folder.string() +
                             " is not a folder; move it away or pass --data-dir DIR");
    }
}

}  // namespace

DataPaths DataPaths::Resolve(const std::string& applicationName,
                             const std::optional<std::filesystem::path>& dataDir,
                             const Environment& environment) {
    DataPaths paths;
    if (dataDir) {
        std::filesystem::path root = std::filesystem::absolute(*dataDir).lexically_normal();
        if (!root.has_filename() && root != root.root_path()) {
            root = root.parent_path();
        }
        paths.DataFolder = root;
        paths.ConfigFolder = root / "config";
        paths.StateFolder = root / "state";
        return paths;
    }
    paths.DataFolder = BaseFolder(environment, "XDG_DATA_HOME", ".local/share") / applicationName;
    paths.ConfigFolder = BaseFolder(environment, "XDG_CONFIG_HOME", ".config") / applicationName;
    paths.StateFolder = BaseFolder(environment, "XDG_STATE_HOME", ".local/state") / applicationName;
    return paths;
}

DataPaths DataPaths::ForThisProcess(const std::string& applicationName,
                                    const std::optional<std::filesystem::path>& dataDir) {
    const Environment environment = [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str()); value && *value == '/') {
            return std::string(value);
        }
        if (name == "HOME") {
            std::vector<char> buffer(16384);
            passwd entry{};
            passwd* found = nullptr;
            if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
                found->pw_dir) {
                return std::string(found->pw_dir);
            }
        }
        return std::nullopt;
    };
    return Resolve(applicationName, dataDir, environment);
}

void DataPaths::CreateFolders() const {
    CreateFolder(DataFolder);
    CreateFolder(ConfigFolder);
    CreateFolder(StateFolder);
}

}  // namespace Velmor
