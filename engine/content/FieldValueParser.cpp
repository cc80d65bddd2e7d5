/*
 * Converts one JSON value into an AuthoredValue according to its FieldType, or throws a
 * ContentError that names the value's site. ParseFieldValue picks a reader by kind and calls
 * itself for array elements, extending the site at each level so that the message points at the
 * exact element. References are checked only for their form and component type here; the object or
 * template they name is not looked up. DescribeJson supplies the "not ..." half of the messages
 * and keeps it short for huge values.
 */
#include "engine/content/FieldValueParser.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "engine/content/ContentError.h"

namespace Velmor {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kShownJsonLength = 40;

[[noreturn]] void Refuse(const ValueSite& site, const std::string& problem) {
    throw ContentError(site.file, site.objectPath, site.field, problem);
}

// Being noreturn, this lets the readers use a value right after the check without an else branch.
[[noreturn]] void Expected(const ValueSite& site, const std::string& what, const Json& json) {
    Refuse(site, "expected " + what + ", not " + DescribeJson(json));
}

float ReadFloat(const Json& json, const ValueSite& site) {
    if (!json.is_number())
        Expected(site, "a number", json);
    const double value = json.get<double>();
    // The range is tested on the double, because converting an out-of-range double to float is
    // undefined. For example, 1e39 is a valid double but is refused here.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Expected(site, "a number within float range", json);
    }
    return static_cast<float>(value);
}

// Accepts a whole number in any JSON spelling, so 3 and 3.0 both give 3 while 2.5 is refused. Both
// bounds are inclusive. They are also compared as doubles, so they should be values a double holds
// exactly, as the int limits are.
long long ReadWhole(const Json& json, const ValueSite& site, long long low, long long high,
                    const char* what) {
    long long value = 0;
    // nlohmann reports unsigned numbers as integers too, so they are excluded here and handled in
    // the next branch.
    if (json.is_number_integer() && !json.is_number_unsigned()) {
        value = json.get<long long>();
    } else if (json.is_number_unsigned()) {
        const auto u = json.get<unsigned long long>();
        // Compared while still unsigned: a value above the long long range could turn negative in
        // the cast and then pass as a small number. The cast of high relies on it not being
        // negative.
        if (u > static_cast<unsigned long long>(high))
            Expected(site, what, json);
        value = static_cast<long long>(u);
    } else if (json.is_number_float()) {
        const double d = json.get<double>();
        // The range test has to come before the cast below, since converting a double that does
        // not fit in long long is undefined.
        if (!std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(low) ||
            d > static_cast<double>(high)) {
            Expected(site, what, json);
        }
        value = static_cast<long long>(d);
    } else {
        Expected(site, what, json);
    }
    // Catches signed values outside the range and unsigned ones below low; the float branch has
    // already tested both ends.
    if (value < low || value > high)
        Expected(site, what, json);
    return value;
}

// The length must match exactly, so [1, 2] is refused for a count of 3 rather than filled up.
// count may be at most 4, the size of the result.
Vector4 ReadVector(const Json& json, const ValueSite& site, int count, const char* what) {
    if (!json.is_array() || json.size() != static_cast<std::size_t>(count))
        Expected(site, what, json);
    Vector4 v{0.0f};
    for (int i = 0; i < count; ++i) {
        const ValueSite item = site.Element(static_cast<std::size_t>(i));
        v[i] = ReadFloat(json[static_cast<std::size_t>(i)], item);
    }
    return v;
}

// The key must be present, because at() throws the JSON library's own exception rather than a
// ContentError. Callers test contains() first.
std::string ReadName(const Json& json, const char* key, const ValueSite& site) {
    const Json& value = json.at(key);
    if (!value.is_string() || value.get<std::string>().empty()) {
        Refuse(site, std::string("\"") + key + "\" must be a non-empty string, not " +
                         DescribeJson(value));
    }
    return value.get<std::string>();
}

// Takes three forms: null leaves the RefSpec at its defaults, a plain string is an object path,
// and an object can also name a template, a component type and an index. So "Lobby/Desk" gives the
// same result as {"path": "Lobby/Desk"}.
RefSpec ReadRef(const Json& json, const FieldType& type, const ValueSite& site) {
    RefSpec ref;
    if (json.is_null())
        return ref;
    if (json.is_string()) {
        ref.path = json.get<std::string>();
        if (ref.path.empty())
            Refuse(site, "an empty path names no object; write null for no reference");
        ref.target = RefSpec::Target::Object;
        return ref;
    }
    if (!json.is_object()) {
        Expected(site,
                 "a reference: an object path, {\"path\": ..., \"component\": ...}, {\"template\": "
                 "...} or null",
                 json);
    }
    // Unknown keys are refused first, so a misspelt "componet" is reported by name instead of
    // being silently ignored.
    for (const auto& [key, value] : json.items()) {
        if (key != "path" && key != "template" && key != "component" && key != "index") {
            Refuse(site, "unknown key " + ShownText(key) +
                             " in a reference (keys: path, template, component, index)");
        }
    }
    const bool hasPath = json.contains("path");
    const bool hasTemplate = json.contains("template");
    // Equal flags mean that both keys are present or neither is, so one comparison covers both
    // mistakes.
    if (hasPath == hasTemplate)
        Refuse(site, "a reference needs exactly one of \"path\" and \"template\"");
    if (hasPath) {
        ref.target = RefSpec::Target::Object;
        ref.path = ReadName(json, "path", site);
    } else {
        ref.target = RefSpec::Target::Template;
        ref.path = ReadName(json, "template", site);
    }
    if (json.contains("component")) {
        if (type.kind == FieldKind::ObjectRef) {
            Refuse(site,
                   "this field refers to an object, not a component; leave out \"component\"");
        }
        ref.component = ReadName(json, "component", site);
        if (!TypeRegistry::Instance().Find(ref.component)) {
            Refuse(site,
                   "unknown component type " + ShownText(ref.component) + " in the reference");
        }
    }
    if (json.contains("index")) {
        // Relies on "component" having been read above; an index without a type has nothing to
        // count.
        if (ref.component.empty())
            Refuse(site, "\"index\" counts components of the type named by \"component\"");
        ValueSite indexSite = site;
        // Only the copy is extended, so a bad index is reported at the field's name followed by
        // ".index".
        indexSite.field += ".index";
        // The upper bound of 1048576 keeps the value well inside int, so the narrowing cast loses
        // nothing.
        ref.index = static_cast<int>(
            ReadWhole(json.at("index"), indexSite, 0, 1 << 20, "a whole number from 0"));
    }
    return ref;
}

}  // namespace

std::string DescribeJson(const Json& json) {
    // Built from the top level only, with long strings cut first: a value may
    // be megabytes long or hundreds of levels deep.
    auto scalar = [](const Json& value) -> std::string {
        if (value.is_object())
            return "{...}";
        if (value.is_array())
            return value.empty() ? "[]" : "[...]";
        if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            // The cut counts bytes and may split a UTF-8 character. The replace handler below
            // substitutes the broken bytes, where the default handler would throw while the
            // message is being built.
            const Json cut = text.substr(0, kShownJsonLength);
            return cut.dump(-1, ' ', false, Json::error_handler_t::replace) +
                   (text.size() > kShownJsonLength ? "..." : "");
        }
        return value.dump();
    };
    if (json.is_object())
        return "an object";
    if (!json.is_array())
        return scalar(json);
    // Up to 8 elements are written out, with nested ones reduced to {...} or [...]. For example,
    // [1, {"a": 2}] becomes [1,{...}], while 9 elements give "an array of 9 values".
    if (json.size() > 8)
        return "an array of " + std::to_string(json.size()) + " values";
    std::string text = "[";
    for (const Json& item : json)
        text += (text.size() > 1 ? "," : "") + scalar(item);
    text += "]";
    if (text.size() > kShownJsonLength)
        text = text.substr(0, kShownJsonLength) + "...";
    return text;
}

// The result points to type instead of copying it, so the FieldType must outlive the value; array
// elements point to their element type in the same way.
AuthoredValue ParseFieldValue(const Json& json, const FieldType& type, const ValueSite& site) {
    AuthoredValue v;
    v.type = &type;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.is_boolean())
                Expected(site, "true or false", json);
            v.boolValue = json.get<bool>();
            break;
        case FieldKind::Int:
            v.intValue = ReadWhole(json, site, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max(), "a whole number");
            break;
        case FieldKind::Float:
            v.floatValue = ReadFloat(json, site);
            break;
        case FieldKind::String:
            if (!json.is_string())
                Expected(site, "a string", json);
            v.stringValue = json.get<std::string>();
            break;
        case FieldKind::Vec2:
            v.vector = ReadVector(json, site, 2, "[x, y]");
            break;
        case FieldKind::Vec3:
            v.vector = ReadVector(json, site, 3, "[x, y, z]");
            break;
        case FieldKind::Vec4:
            v.vector = ReadVector(json, site, 4, "[x, y, z, w]");
            break;
        // The three angles are stored as written, in degrees; no conversion to another rotation
        // form happens here.
        case FieldKind::Rotation:
            v.vector = ReadVector(json, site, 3, "Euler degrees [x, y, z]");
            break;
        case FieldKind::Enum: {
            // Without a list of names there is nothing to match, so the enum is written as its
            // whole number.
            if (type.enumNames.empty()) {
                v.intValue = ReadWhole(json, site, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max(), "a whole number");
                break;
            }
            std::string names;
            for (const auto& [name, value] : type.enumNames) {
                // The comparison is exact, including case, and the first match wins. A number is
                // refused once names exist, even if it equals one of their values.
                if (json.is_string() && json.get<std::string>() == name) {
                    v.intValue = value;
                    return v;
                }
                names += (names.empty() ? "" : ", ") + name;
            }
            // Reached only when no name matched; by then names holds the complete list for the
            // message. This call does not return, so control cannot fall into the next case.
            Expected(site, "one of " + names, json);
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            v.ref = ReadRef(json, type, site);
            break;
        case FieldKind::Array: {
            if (!json.is_array())
                Expected(site, "an array (" + type.typeName + ")", json);
            v.items.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                const ValueSite item = site.Element(static_cast<std::size_t>(i));
                // Recursion follows the nesting of the field type, not of the JSON, so an array
                // nested deeper than its type is refused at the first level that does not fit.
                v.items.push_back(ParseFieldValue(json[i], *type.element, item));
            }
            break;
        }
    }
    return v;
}

}  // namespace Velmor
