/*
 * Turns the file names written in content into canonical paths and refuses those that do not end
 * at a regular file inside the folder. The constructor makes the folder canonical once, and
 * Resolve does the same to each name, so Contains can compare the two as text. Failures leave as
 * ContentError carrying the place where the name was written.
 */
#include "engine/content/ContentRoot.h"

#include <cstdlib>
#include <system_error>

#include "engine/content/ContentError.h"

namespace Velmor {

namespace fs = std::filesystem;

ContentRoot ContentRoot::Locate(const std::optional<fs::path>& fromCommandLine,
                                const Search& search, const Environment& environment) {
    fs::path folder = search.fallback;
    if (fromCommandLine) {
        folder = *fromCommandLine;
    } else if (!search.environmentVariable.empty()) {
        // A variable that is set but empty counts as not set. The environment is not asked at all
        // when the command line names a folder.
        if (auto value = environment(search.environmentVariable); value && !value->empty())
            folder = *value;
    }
    return ContentRoot(folder, search.hint);
}

ContentRoot ContentRoot::Locate(const std::optional<fs::path>& fromCommandLine,
                                const Search& search) {
    const Environment environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // Building a std::string from a null pointer is undefined, so an unset variable has to
        // become nullopt first.
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
    return Locate(fromCommandLine, search, environment);
}

ContentRoot::ContentRoot(const fs::path& folder) : ContentRoot(folder, {}) {}

ContentRoot::ContentRoot(const fs::path& folder, const std::string& hint) {
    std::error_code error;
    fs::path canonical = fs::canonical(folder, error);
    // fs::canonical fails for a missing folder, while the second test catches a path that exists
    // but is a file.
    if (error || !fs::is_directory(canonical, error)) {
        const std::string whatToDo =
            hint.empty() ? std::string("give the folder that holds ") + kBuildListFile : hint;
        throw ContentError(folder.string(), {}, {}, "no content folder here; " + whatToDo);
    }
    _folder = std::move(canonical);
}

bool ContentRoot::Contains(const fs::path& file) const {
    // Works on the text alone, without the disk. For the folder /game/content,
    // /game/content/a.json gives "a.json" and is inside, /game/contents/a.json gives
    // "../contents/a.json" and is not, and the folder itself gives ".".
    const fs::path relative = file.lexically_relative(_folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

fs::path ContentRoot::Resolve(std::string_view authored, const std::string& file,
                              const std::string& objectPath, const std::string& field) const {
    auto refuse = [&](const std::string& problem) {
        return ContentError(file, objectPath, field, problem);
    };
    if (authored.empty())
        throw refuse(
            "names no file; write a path inside the content folder, e.g. \"templates/Guest.json\"");
    if (authored.find('\0') != std::string_view::npos)
        throw refuse("the file name holds a NUL character");
    const fs::path path(authored);
    const std::string shown = ShownText(authored);
    // Both tests are needed: on Windows "C:a.json" has a root name but no root directory, and
    // joining it to the folder could replace the folder.
    if (path.has_root_directory() || path.has_root_name()) {
        throw refuse(
            shown +
            " is absolute; write it relative to the content folder, e.g. \"templates/Guest.json\"");
    }
    std::error_code error;
    // Removes ".." and follows links before the containment test, which would otherwise accept a
    // link inside the folder that points out of it.
    const fs::path resolved = fs::weakly_canonical(_folder / path, error);
    if (error)
        throw refuse(shown + " cannot be looked up: " + error.message());
    // Tested before existence, so a name such as "../x.json" is reported as leaving the folder
    // whether or not that file exists.
    if (!Contains(resolved))
        throw refuse(shown + " leaves the content folder; files must stay inside it");
    if (!fs::is_regular_file(resolved, error)) {
        throw refuse(shown + " names no file in the content folder (" + _folder.string() + ")");
    }
    return resolved;
}

std::string ContentRoot::Label(const fs::path& file) const {
    if (!Contains(file))
        return file.string();
    return (fs::path(_folder.filename()) / file.lexically_relative(_folder)).string();
}

}  // namespace Velmor
