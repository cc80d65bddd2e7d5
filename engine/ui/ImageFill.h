#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Velmor {

// How much of an image shows for its fill amount: all of it (None), a share
// growing from the left (Horizontal) or the bottom (Vertical), or a pie slice
// from twelve o'clock (Radial, clockwise unless the image says otherwise).
enum class ImageFill { None, Horizontal, Vertical, Radial };

template <>
struct EnumNames<ImageFill> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};
    }
};

}  // namespace Velmor
