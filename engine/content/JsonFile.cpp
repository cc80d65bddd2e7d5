#include "engine/content/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/content/ContentError.h"

namespace Velmor {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxFileBytes)
        throw ContentError(label, {}, {}, "the file is larger than 64 MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ContentError(label, {}, {},
                           std::string("cannot read the file: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    const std::string contents = text.str();
    try {
        return nlohmann::json::parse(contents);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into the line and column an editor shows.
        const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, contents.size());
        const auto line = 1 + std::count(contents.begin(),
                                         contents.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        const std::size_t lineStart = at == 0 ? std::string::npos : contents.rfind('\n', at - 1);
        const std::size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        std::string detail = e.what();
        if (const std::size_t colon = detail.find(": "); colon != std::string::npos)
            detail = detail.substr(colon + 2);
        throw ContentError(label, {}, {},
                           "malformed JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(column) + ": " + detail);
    }
}

}  // namespace Velmor
