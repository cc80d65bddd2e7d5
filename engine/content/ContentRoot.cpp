#include "engine/content/ContentRoot.h"

#include <cstdlib>
#include <system_error>

#include "engine/content/ContentError.h"

namespace Velmor {

namespace fs = std::filesystem;

ContentRoot ContentRoot::Locate(const std::optional<fs::path>& fromCommandLine,
                                const Environment& environment) {
    if (fromCommandLine)
        return ContentRoot(*fromCommandLine);
    if (auto value = environment(kEnvironmentVariable); value && !value->empty())
        return ContentRoot(*value);
    return ContentRoot(fs::path(BELLHOP_SOURCE_DIR) / "content");
}

ContentRoot ContentRoot::Locate(const std::optional<fs::path>& fromCommandLine) {
    return Locate(fromCommandLine, [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    });
}

ContentRoot::ContentRoot(const fs::path& folder) {
    std::error_code error;
    fs::path canonical = fs::canonical(folder, error);
    if (error || !fs::is_directory(canonical, error)) {
        throw ContentError(folder.string(), {}, {},
                           "no content folder here; pass --content DIR or set " +
                               std::string(kEnvironmentVariable) +
                               " to the folder that holds build.json");
    }
    _folder = std::move(canonical);
}

bool ContentRoot::Contains(const fs::path& file) const {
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
    if (path.has_root_directory() || path.has_root_name()) {
        throw refuse(
            shown +
            " is absolute; write it relative to the content folder, e.g. \"templates/Guest.json\"");
    }
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(_folder / path, error);
    if (error)
        throw refuse(shown + " cannot be looked up: " + error.message());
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
