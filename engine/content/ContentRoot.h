#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Velmor {

// The folder that holds the authored files (scenes, templates, the build list).
// Every file a content file names is written relative to this folder and must
// resolve (symbolic links followed) to a file inside it.
class ContentRoot {
public:
    static constexpr const char* kEnvironmentVariable = "BELLHOP_CONTENT";
    static constexpr const char* kBuildListFile = "build.json";
    static constexpr const char* kTemplatesFolder = "templates";

    // Reads an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // The folder given on the command line, else $BELLHOP_CONTENT (when set and
    // not empty), else content/ in the source tree the program was built from.
    // Throws ContentError when the chosen folder does not exist.
    static ContentRoot Locate(const std::optional<std::filesystem::path>& fromCommandLine,
                              const Environment& environment);
    static ContentRoot Locate(const std::optional<std::filesystem::path>& fromCommandLine);

    // Throws ContentError when `folder` is not an existing folder.
    explicit ContentRoot(const std::filesystem::path& folder);

    // Absolute, without symbolic links.
    const std::filesystem::path& Folder() const { return _folder; }

    // The file that `authored` (e.g. "templates/Guest.json") names. `file`,
    // `objectPath` and `field` say where it was written, for the message of the
    // ContentError thrown for an empty or absolute path, one that leaves the
    // folder, or one that names no regular file.
    std::filesystem::path Resolve(std::string_view authored, const std::string& file,
                                  const std::string& objectPath = {},
                                  const std::string& field = {}) const;
    // True when `file` (absolute, canonical) lies inside the folder.
    bool Contains(const std::filesystem::path& file) const;

    // How messages name a file: "content/scenes/hotel.json" for one inside the
    // folder (its path from the folder's parent), else the path itself.
    std::string Label(const std::filesystem::path& file) const;

private:
    std::filesystem::path _folder;
};

}  // namespace Velmor
