#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Velmor {
class MeshRenderer;
}

namespace Bellhop {

// Recolouring of walls when a room, the hall or the after-tutorial look
// opens them.
struct WallMaterials {
    // Gives every renderer still alive the palette material `material`; an
    // empty name changes nothing (the walls keep their authored look).
    static void Apply(const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& walls,
                      const std::string& material);
};

}  // namespace Bellhop
