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
    static constexpr const char* kBuildListFile = "build.json";
    static constexpr const char* kTemplatesFolder = "templates";

    // Reads an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // Where a game looks for its content when none is given on the command
    // line; the game knows its own names and folders.
    struct Search {
        // Read when set and not empty; empty: no variable.
        std::string environmentVariable;
        // The folder otherwise, e.g. content/ of the source tree.
        std::filesystem::path fallback;
        // What to do when the chosen folder does not exist, for the message.
        std::string hint;
    };

    // The folder given on the command line, else the search's environment
    // variable (when set and not empty), else its fallback folder. Throws
    // ContentError, with the search's hint, when the chosen folder does not
    // exist.
    static ContentRoot Locate(const std::optional<std::filesystem::path>& fromCommandLine,
                              const Search& search, const Environment& environment);
    static ContentRoot Locate(const std::optional<std::filesystem::path>& fromCommandLine,
                              const Search& search);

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
    ContentRoot(const std::filesystem::path& folder, const std::string& hint);

    std::filesystem::path _folder;
};

}  // namespace Velmor
