/*
 * Converts primitive kinds to names and back through one table, which also feeds the name list for
 * the type registry. The enum value is the table index, so the table's order must match the
 * enum's.
 */
#include "engine/render/PrimitiveKind.h"

#include <array>
#include <cctype>

namespace Velmor {
namespace {

constexpr std::array<std::string_view, kPrimitiveKindCount> kNames{"Box",     "Cylinder", "Sphere",
                                                                   "Capsule", "Plane",    "Cone"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because std::tolower is undefined for negative values other than EOF,
        // which a plain char can hold.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view PrimitiveKindName(PrimitiveKind kind) {
    // There is no range check, so the kind must be a declared enumerator.
    return kNames[static_cast<size_t>(kind)];
}

std::optional<PrimitiveKind> PrimitiveKindFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (SameIgnoringCase(kNames[i], name))
            return static_cast<PrimitiveKind>(i);
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, int>> EnumNames<PrimitiveKind>::Get() {
    std::vector<std::pair<std::string, int>> names;
    for (size_t i = 0; i < kNames.size(); ++i)
        names.emplace_back(std::string(kNames[i]), static_cast<int>(i));
    return names;
}

}  // namespace Velmor
