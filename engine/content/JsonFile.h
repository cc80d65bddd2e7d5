#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace Velmor {

// Reads and parses a content file (engine-internal). Throws ContentError under
// `label`: the file cannot be read, is over 64 MiB, or is not JSON (with the
// line and column an editor shows).
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label);

}  // namespace Velmor
