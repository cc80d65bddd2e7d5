#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Velmor {

// The built-in meshes. Each fills the unit cube centred on its origin, so a
// size (x, y, z) is the shape's extent along each axis: box, cylinder and cone
// stand along y (the cone's tip up), the sphere is an ellipsoid of that size,
// the plane is a y-up quad (size.y unused), and the capsule keeps round ends
// of diameter min(x, z) whatever its height.
enum class PrimitiveKind { Box, Cylinder, Sphere, Capsule, Plane, Cone };

inline constexpr int kPrimitiveKindCount = 6;

// "Box", "Cylinder", ...; matching ignores letter case.
std::string_view PrimitiveKindName(PrimitiveKind kind);
std::optional<PrimitiveKind> PrimitiveKindFromName(std::string_view name);

template <>
struct EnumNames<PrimitiveKind> {
    static std::vector<std::pair<std::string, int>> Get();
};

}  // namespace Velmor
