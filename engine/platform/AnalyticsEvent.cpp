/*
 * Builds the JSON line by hand so that field order and number format stay fixed.
 */
#include "engine/platform/AnalyticsEvent.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Velmor {

std::string AnalyticsEvent::ToJsonLine() const {
    // dump adds the quotes and escapes; the replace handler substitutes invalid UTF-8 where the
    // default would throw.
    const std::string escapedName =
        nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char seconds[64];
    // JSON has no NaN or infinity, so such a time is written as 0.000000.
    const double t = std::isfinite(gameSeconds) ? gameSeconds : 0.0;
    // to_chars is locale-independent, unlike printf.
    const auto end =
        std::to_chars(seconds, seconds + sizeof seconds, t, std::chars_format::fixed, 6).ptr;
    std::string line;
    line.reserve(escapedName.size() + 64);
    line += "{\"event\":";
    line += escapedName;
    line += ",\"t\":";
    line.append(seconds, end);
    line += ",\"frame\":";
    line += std::to_string(frame);
    line += ",\"seq\":";
    line += std::to_string(sequence);
    line += '}';
    return line;
}

}  // namespace Velmor
