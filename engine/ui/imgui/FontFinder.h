#pragma once

#include <filesystem>
#include <optional>

namespace Velmor {

// Finds a TrueType file of the system's fonts (DejaVu Sans from
// fonts-dejavu-core) at run time: first fontconfig's best match for it (its
// library, in process), then in the package's usual folder. Nullopt when
// neither gives a readable TrueType file; callers fall back to the UI
// library's built-in font.
class FontFinder {
public:
    static std::optional<std::filesystem::path> Find(bool bold);
    // Whether `file` is a regular file that starts like a TrueType font.
    static bool LooksLikeTrueType(const std::filesystem::path& file);
};

}  // namespace Velmor
