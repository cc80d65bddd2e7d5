/*
 * Clamps each dimension separately, so -5 x 600 becomes 0 x 600.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace Velmor {

void Screen::SetSize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
}

}  // namespace Velmor
