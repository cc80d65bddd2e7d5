#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace Velmor {

// Arrays and objects nested deeper than this are refused before parsing. An
// object of a scene takes two levels (itself and its "children"), so the
// deepest object tree ContentLibrary accepts still fits.
inline constexpr int kMaxJsonNesting = 512;

// Reads and parses a content file (engine-internal). Throws ContentError under
// `label`: the file cannot be read, is over 64 MiB, nests deeper than
// kMaxJsonNesting, is not JSON (with the line and column an editor shows), or
// holds a number beyond a double's range (naming its key path as the field).
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label);

}  // namespace Velmor
