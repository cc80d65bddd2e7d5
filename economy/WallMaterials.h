#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Velmor {
class GameObject;
class MeshRenderer;
}  // namespace Velmor

namespace Bellhop {

// Recolouring of walls when a room, the hall or the after-tutorial look
// opens them.
struct WallMaterials {
    // Gives every renderer still alive the palette material `material`; an
    // empty name changes nothing (the walls keep their authored look).
    static void Apply(const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& walls,
                      const std::string& material);
    // The look of an area once it is bought: Apply, then every object still
    // alive in `shown` activated and in `hidden` deactivated.
    static void Open(const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& walls,
                     const std::string& material,
                     const std::vector<Velmor::Ref<Velmor::GameObject>>& shown,
                     const std::vector<Velmor::Ref<Velmor::GameObject>>& hidden);
};

}  // namespace Bellhop
