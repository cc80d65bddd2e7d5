#include "engine/content/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/ContentError.h"

namespace Velmor {

namespace {

using Json = nlohmann::json;

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Line and column (from 1) of byte `at` of `text`, as an editor counts them.
std::string Position(const std::string& text, std::size_t at) {
    at = std::min(at, text.size());
    const auto line =
        1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    const std::size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Refuses text nested deeper than the limit before anything parses it: the
// parser's own work is flat, but printing, copying and comparing a value
// recurse once per level. Brackets inside strings do not count.
void CheckNesting(const std::string& text, const std::string& label) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) {
                throw ContentError(label, {}, {},
                                   "arrays and objects nest deeper than " +
                                       std::to_string(kMaxJsonNesting) + " levels at " +
                                       Position(text, i));
            }
        } else if (c == ']' || c == '}') {
            // Unbalanced text is the parser's to report.
            depth = std::max(0, depth - 1);
        }
    }
}

// The key path ("scenes[1]", "objects[0].components[2].fields.mass") of the
// value the parser stopped at, found by parsing `text` again and following
// its keys and array elements up to the failure.
std::string PathOfFailure(const std::string& text) {
    struct Level {
        bool isArray = false;
        std::size_t elements = 0;  // begun so far (arrays)
        std::string key;           // the latest (objects)
    };
    std::vector<Level> levels;
    auto beginValue = [&levels] {
        if (!levels.empty() && levels.back().isArray)
            ++levels.back().elements;
    };
    const Json::parser_callback_t follow = [&](int /*depth*/, Json::parse_event_t event,
                                               Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                beginValue();
                levels.push_back({event == Json::parse_event_t::array_start, 0, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!levels.empty())
                    levels.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!levels.empty() && parsed.is_string())
                    levels.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::value:
                beginValue();
                break;
        }
        // Kept: the parser stops calling back below a value it was told to drop.
        return true;
    };
    try {
        [[maybe_unused]] const Json parsed = Json::parse(text, follow);
    } catch (const Json::exception&) {
    }
    std::string path;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        if (level.isArray) {
            // Outer arrays are inside an element they began; the innermost
            // stopped before its next one began.
            const std::size_t index =
                i + 1 < levels.size() && level.elements > 0 ? level.elements - 1 : level.elements;
            path.append("[").append(std::to_string(index)).append("]");
        } else {
            path.append(path.empty() ? "" : ".").append(level.key);
        }
    }
    return path;
}

// The token quoted in one of the parser's messages ("... parsing '1e999'").
std::string QuotedToken(const std::string& message) {
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open == std::string::npos || close <= open)
        return {};
    return message.substr(open + 1, close - open - 1);
}

}  // namespace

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
    CheckNesting(contents, label);
    try {
        return Json::parse(contents);
    } catch (const Json::parse_error& e) {
        std::string detail = e.what();
        if (const std::size_t colon = detail.find(": "); colon != std::string::npos)
            detail = detail.substr(colon + 2);
        throw ContentError(label, {}, {},
                           "malformed JSON at " + Position(contents, e.byte == 0 ? 0 : e.byte - 1) +
                               ": " + detail);
    } catch (const Json::out_of_range& e) {
        // A number beyond the range of a double, such as 1e999.
        throw ContentError(label, {}, PathOfFailure(contents),
                           "the number " + ShownText(QuotedToken(e.what())) +
                               " is out of range; write one within ±1.7e308");
    }
}

}  // namespace Velmor
