#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

// File operations for keeping damaged or foreign data aside: each one picks a
// fresh name stamped with the time and never replaces an existing file.
namespace Velmor {

// Local time as YYYYmmdd-HHMMSS, for file names.
std::string FileTimestamp(
    std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

// Renames `file` to `<file>.<tag>-<timestamp>` in the same folder (with -2, -3...
// appended when that name is taken). Returns the new path. Throws
// std::filesystem::filesystem_error when the file cannot be renamed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view tag);

// Renames `from` to exactly `to`, failing rather than replacing an existing
// `to`. Throws std::filesystem::filesystem_error.
void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `contents` to a new file `<folder>/<stem>-<timestamp><extension>` (with
// -2, -3... before the extension when taken), readable by the owner only, and
// flushed to disk. Returns its path. Throws std::filesystem::filesystem_error.
std::filesystem::path WriteNewFile(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view extension, std::string_view contents);

}  // namespace Velmor
