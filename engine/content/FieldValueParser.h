#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/content/AuthoredValue.h"
#include "engine/content/ValueSite.h"

namespace Velmor {

// Checks `json` against a field's type and converts it. References are read but
// not resolved (see RefSpec). Throws ContentError naming `site`.
AuthoredValue ParseFieldValue(const nlohmann::json& json, const FieldType& type,
                              const ValueSite& site);

// A short rendering of `json` for messages: `"heavy"`, `3`, `an object`.
std::string DescribeJson(const nlohmann::json& json);

}  // namespace Velmor
