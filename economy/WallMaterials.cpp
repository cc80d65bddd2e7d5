#include "economy/WallMaterials.h"

#include "engine/render/MeshRenderer.h"

namespace Bellhop {

void WallMaterials::Apply(const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& walls,
                          const std::string& material) {
    if (material.empty())
        return;
    for (const auto& wall : walls) {
        if (Velmor::MeshRenderer* renderer = wall.Get())
            renderer->SetMaterial(material);
    }
}

}  // namespace Bellhop
