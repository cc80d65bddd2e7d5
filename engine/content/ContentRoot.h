#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // A folder the game may have its content in, and how --print-paths and
    // messages name it ("beside the installed program").
    struct Place {
        std::filesystem::path folder;
        std::string source;
    };
    // Where a game looks for its content when none is given on the command
    // line; the game knows its own names and folders.
    struct Search {
        // Read when set and not empty; empty: no variable.
        std::string environmentVariable;
        // Tried in order otherwise: the first that holds kBuildListFile is
        // taken (e.g. the installed content, then the source tree's).
        std::vector<Place> places;
        // What to do when no folder is found, for the message.
        std::string hint;
    };

    // The folder given on the command line, else the search's environment
    // variable (when set and not empty), else the first of its places that
    // holds a build list. A folder named on the command line or in the
    // variable is taken as it is (a missing build list is reported when the
    // content is checked). Throws ContentError, with the search's hint, when
    // the chosen folder does not exist or no place holds a build list.
    static ContentRoot Locate(const std::optional<std::filesystem::path>& fromCommandLine,
                              const Search& search, const Environment& environment);
    static ContentRoot Locate(const std::optional<std::filesystem::path>& fromCommandLine,
                              const Search& search);

    // Throws ContentError when `folder` is not an existing folder.
    explicit ContentRoot(const std::filesystem::path& folder);

    // Absolute, without symbolic links.
    const std::filesystem::path& Folder() const { return _folder; }
    // How Locate came to this folder: "--content", "$NAME" for the variable,
    // or the source of the search's place; empty for a folder given directly.
    const std::string& Source() const { return _source; }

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
    std::string _source;
};

}  // namespace Velmor
